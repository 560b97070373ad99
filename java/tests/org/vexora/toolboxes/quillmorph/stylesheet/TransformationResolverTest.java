package org.vexora.toolboxes.quillmorph.stylesheet;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.fail;

import java.nio.file.Path;
import java.util.Collection;
import java.util.List;

import javax.xml.transform.TransformerException;

import org.junit.Test;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

import org.vexora.toolboxes.quillmorph.core.Settings;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;

/**
 * What the stylesheets may read: DocBook's own files, however their URI is
 * spelt, and nothing else, each refusal said. No page reaches this today
 * (the page's reach is cut before), so these rows are its only check.
 */
@RunWith(Parameterized.class)
public class TransformationResolverTest {
    private static final Path DOCBOOK = Settings.system().docbook.toAbsolutePath().normalize();
    private static final String INSIDE = DOCBOOK.toUri().toString();

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public String href;
    @Parameterized.Parameter(2)
    public String base;
    @Parameterized.Parameter(3)
    public boolean read;

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            new Object[] {"DocBook's localisation", INSIDE + "common/en.xml", null, true},
            new Object[] {"DocBook's file by a relative reference", "../common/en.xml", INSIDE + "xhtml5/docbook.xsl",
                true},
            new Object[] {"a system file", "file:///etc/passwd", null, false},
            new Object[] {"climbing out of DocBook's folder escaped", INSIDE + "common/%2e%2e/%2e%2e/%2e%2e/%2e%2e/"
                + "%2e%2e/%2e%2e/%2e%2e/%2e%2e/etc/passwd", null, false},
            new Object[] {"climbing out by a relative reference", "../../../../../../../../../etc/passwd",
                INSIDE + "xhtml5/docbook.xsl", false},
            new Object[] {"an address", "http://docbook.sourceforge.net/release/xsl/current/common/en.xml", null,
                false});
    }

    @Test
    public void readsOnlyDocBooksOwnFiles() throws Exception {
        PageWarnings warnings = new PageWarnings("page.xml");
        TransformationResolver resolver = new TransformationResolver(DOCBOOK, warnings, null);
        if (read) {
            assertNotNull(resolver.resolve(href, base));
            assertEquals(0, warnings.count());
            return;
        }
        try {
            resolver.resolve(href, base);
            fail("read " + href);
        } catch (TransformerException refused) {
            assertEquals(1, warnings.count());
        }
    }
}
