package org.vexora.toolboxes.quillmorph.stylesheet;

import static org.junit.Assert.assertEquals;

import java.io.StringReader;
import java.io.StringWriter;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

import javax.xml.transform.Transformer;
import javax.xml.transform.stream.StreamResult;
import javax.xml.transform.stream.StreamSource;

import com.icl.saxon.TransformerFactoryImpl;
import com.icl.saxon.om.NamePool;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * What our patches of Saxon keep as Saxon did: document() resolving each
 * href against its own base URI, in every transformation of one
 * transformer, though each transformer keeps what it resolved; and the name
 * pool giving one code per name to threads that allocate side by side,
 * though they look names up without its lock.
 */
public class PatchedSaxonTest {
    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void documentResolvesEachHrefAgainstItsOwnBaseInEveryTransformation() throws Exception {
        Path one = Files.createDirectory(folder.getRoot().toPath().resolve("one"));
        Path two = Files.createDirectory(folder.getRoot().toPath().resolve("two"));
        Files.writeString(one.resolve("data.xml"), "<data>one</data>");
        Files.writeString(two.resolve("data.xml"), "<data>two</data>");
        String stylesheet = "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
            + "<xsl:output method='text'/><xsl:include href='../two/included.xsl'/>"
            + "<xsl:template match='/'><xsl:value-of select=\"document('data.xml')\"/>,"
            + "<xsl:call-template name='included'/>,<xsl:value-of select=\"document(/page/@href, /)\"/>"
            + "</xsl:template></xsl:stylesheet>";
        Files.writeString(one.resolve("main.xsl"), stylesheet);
        Files.writeString(two.resolve("included.xsl"), "<xsl:stylesheet version='1.0' "
            + "xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template name='included'>"
            + "<xsl:value-of select=\"document('data.xml')\"/></xsl:template></xsl:stylesheet>");
        Transformer transformer = new TransformerFactoryImpl()
            .newTemplates(new StreamSource(one.resolve("main.xsl").toFile())).newTransformer();
        // The page's own base: the same href from a page in the first folder and then in the second.
        for (Path base : List.of(one, two, one)) {
            StringWriter out = new StringWriter();
            StreamSource page = new StreamSource(new StringReader("<page href='data.xml'/>"),
                base.resolve("page.xml").toUri().toString());
            transformer.transform(page, new StreamResult(out));
            assertEquals("one,two," + base.getFileName(), out.toString());
        }
    }

    @Test
    public void threadsAllocatingSideBySideGetOneCodePerName() throws Exception {
        NamePool pool = new NamePool();
        int threads = 8;
        int names = 2_000;
        ExecutorService workers = Executors.newFixedThreadPool(threads);
        try {
            List<Future<int[]>> codes = new ArrayList<>();
            for (int thread = 0; thread < threads; ++thread) {
                int start = thread;
                Callable<int[]> allocate = () -> {
                    int[] code = new int[names];
                    // Each thread in its own order, so that new names and known ones meet.
                    for (int step = 0; step < names; ++step) {
                        int name = (step * 7 + start * 263) % names;
                        code[name] = pool.allocate(name % 3 == 0 ? "p" + name % 5 : "", "urn:ns" + name % 11,
                            "name" + name);
                    }
                    return code;
                };
                codes.add(workers.submit(allocate));
            }
            int[] first = codes.get(0).get();
            for (Future<int[]> other : codes) {
                int[] code = other.get();
                for (int name = 0; name < names; ++name) {
                    assertEquals("name" + name, first[name], code[name]);
                    assertEquals("name" + name, pool.getLocalName(code[name]));
                    assertEquals("urn:ns" + name % 11, pool.getURI(code[name]));
                    assertEquals(name % 3 == 0 ? "p" + name % 5 : "", pool.getPrefix(code[name]));
                }
            }
        } finally {
            workers.shutdownNow();
        }
    }
}
