package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assume.assumeTrue;

import com.sun.net.httpserver.HttpServer;

import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collection;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

/**
 * Hostile pages, each with the files beside it: whatever DocBook's features
 * a page names, the conversion reads no file but the page, its images and
 * its siblings, asks nothing of the network (a local server counts every
 * request), and writes no markup that is not on the page's allowlist; each
 * refusal is one warning.
 */
@RunWith(Parameterized.class)
public class PageReachTest {
    private static final String SECRET = "the-users-secret-7d1f";
    /** Addresses a browser reads as naming a host without a scheme, or a file on another machine. */
    private static final Pattern HOSTS = Pattern.compile("\\s*(?:[/\\\\]\\s*[/\\\\]|file:(?:[/\\\\]{2}(?![/\\\\])|[/\\\\]{4}))");
    private static final AtomicInteger REQUESTS = new AtomicInteger();
    private static HttpServer server;

    /**
     * Rows: the page's body, the files beside it ("-> TARGET" for a symbolic
     * link) and its warnings, each of line 4 unless it begins with ": ".
     * SERVER stands for the local server's address, SECRET for the secret
     * file's URI, DIRECTORY for the page's folder.
     */
    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        String include = "the processing instruction dbhtml-include is not followed: a page includes no file";
        String hostless = " is not written, as it names a host without a scheme; the text stays";
        String payload = "<html><meta http-equiv=\"refresh\" content=\"0;url=SERVER/navigated\"/><base href=\"SERVER/\"/>"
            + "<link rel=\"stylesheet\" href=\"SERVER/css\"/><iframe srcdoc=\"&lt;script&gt;x&lt;/script&gt;\"/>"
            + "<style>main{display:none}</style><script>window.ran = 1</script><p>included</p></html>";
        return List.of(
            row("an include of the page itself, which holds an external entity",
                "<para>&secret;<?dbhtml-include href=\"page.xml\"?></para>", Map.of(), include),
            row("an XInclude of the secret",
                "<para><xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"SECRET\" parse=\"text\"/></para>",
                Map.of(), "the xi:include of SECRET is not followed: a page is read as one file, and what it names "
                    + "is not shown (its xi:fallback, if it has one, is)"),
            row("an include of a file whose DTD is on a server",
                "<para><?dbhtml-include href=\"x.xml\"?></para>",
                Map.of("x.xml", "<!DOCTYPE x [<!ENTITY % d SYSTEM \"SERVER/x.dtd\"> %d;]><x>&leak;</x>"),
                // The page index, asked whether another page holds the page's ids, reads the sibling without its DTD;
                // what concerns the whole page comes before what has a line.
                ": warning: the page index skips DIRECTORY/x.xml, which cannot be read: line 1: The entity \"leak\" was "
                + "referenced, but not declared", include),
            row("an include of HTML that refreshes, restyles and frames",
                "<para><?dbhtml-include href=\"payload.html\"?></para>", Map.of("payload.html", payload), include),
            row("an include from a server named by xml:base",
                "<para xml:base=\"SERVER/\"><?dbhtml-include href=\"x.xml\"?></para>", Map.of(), include),
            row("an olink with a database beside the page and a base on a server",
                "<para xml:base=\"SERVER/\"><olink targetdoc=\"guide\" targetptr=\"intro\">the guide</olink></para>",
                Map.of("olinkdb.xml", "<!DOCTYPE targetset [<!ENTITY s SYSTEM \"SECRET\">]><targetset>&s;</targetset>"),
                "the olink to guide#intro is not followed: no olink database is read; its text stays"),
            row("an empty bibliography entry",
                "<bibliography><bibliomixed xml:id=\"k\"/></bibliography><para><xref linkend=\"k\"/></para>", Map.of(),
                "the bibliography entry k is empty: entries come from the page, no collection is read"),
            row("a text file to insert",
                "<programlisting><textobject><textdata fileref=\"SECRET\"/></textobject></programlisting>", Map.of(),
                "the text file SECRET is not inserted: a page includes no file"),
            row("a linespecific image",
                "<literallayout><inlinemediaobject><imageobject><imagedata format=\"linespecific\" fileref=\"SECRET\"/>"
                    + "</imageobject></inlinemediaobject></literallayout>", Map.of(),
                "the text file SECRET is not inserted: a page includes no file"),
            row("inline SVG with script, style, HTML and an animated link",
                "<para><svg xmlns=\"http://www.w3.org/2000/svg\"><script>window.ran = 1</script>"
                    + "<style>main{display:none}</style><foreignObject><iframe xmlns=\"http://www.w3.org/1999/xhtml\" "
                    + "srcdoc=\"x\"/></foreignObject><desc><meta http-equiv=\"refresh\" content=\"0\"/></desc>"
                    + "<set attributeName=\"href\" to=\"javascript:alert(1)\"/></svg></para>", Map.of(),
                "the inline SVG element svg is not written with its content: an SVG picture goes through imagedata"),
            row("links that name a host without a scheme",
                "<para><link xlink:href=\"//host/x\">a</link> <link xlink:href=\"\\\\host\\share\\page\">b</link> "
                    + "<link xlink:href=\"/\\host/x\">c</link> <link xlink:href=\" /&#9;/host/x\">d</link></para>", Map.of(),
                "the address //host/x" + hostless, "the address \\\\host\\share\\page" + hostless,
                "the address /\\host/x" + hostless, "the address  /\\x09/host/x" + hostless),
            row("file addresses with a host or a share",
                "<para><link xlink:href=\"file://host/x\">a</link> <link xlink:href=\"FILE:////host/share\">b</link> "
                    + "<link xlink:href=\"file:///usr/share/doc\">local</link></para>", Map.of(),
                "the address file://host/x is not written, as a file: address may name no host (file:///path); "
                    + "the text stays",
                "the address FILE:////host/share is not written, as a file: address may name no host (file:///path); "
                    + "the text stays"),
            row("an image and a missing link that name a host",
                "<para><inlinemediaobject><imageobject><imagedata fileref=\"//host/x.png\"/></imageobject>"
                    + "<textobject><phrase>x</phrase></textobject></inlinemediaobject> <link linkend=\"//host/x\"/></para>",
                Map.of(), "the image //host/x.png is not written, as it names a host without a scheme",
                "no page in DIRECTORY has the id //host/x"),
            row("an HTML table with attributes of its own, past the stylesheets to the page's writer",
                "<informaltable border=\"1\" bgcolor=\"red\" onclick=\"window.ran = 1\"><tr>"
                    + "<td onmouseover=\"window.ran = 2\" width=\"5\">a</td></tr></informaltable>", Map.of(),
                ": warning: the attribute border of the element table is not written: it is not on the page's allowlist",
                ": warning: the attribute bgcolor of the element table is not written: it is not on the page's allowlist",
                ": warning: the attribute width of the element td is not written: it is not on the page's allowlist"),
            row("an HTML table attribute with no handler beside it",
                "<informaltable bgcolor=\"red\"><tr><td>a</td></tr></informaltable>", Map.of(),
                ": warning: the attribute bgcolor of the element table is not written: it is not on the page's allowlist"),
            row("a video at a script address",
                "<mediaobject><videoobject><videodata fileref=\"javascript:alert(1)\"/></videoobject></mediaobject>",
                Map.of(), "the address javascript:alert(1) is not written, as its scheme could run script; the text stays"),
            row("a link whose scheme holds a hyphen",
                "<para><link xlink:href=\"ms-msdt:/id PCWDiagnostic\">diagnose</link></para>", Map.of(),
                "the address ms-msdt:/id PCWDiagnostic is not written, as its scheme could run script; the text stays"),
            row("a sibling page that is the kernel's log",
                "<para><link linkend=\"elsewhere\"/></para>", Map.of("k.xml", "-> /proc/kmsg"),
                ": warning: the page index skips DIRECTORY/k.xml, which is empty",
                "no page in DIRECTORY has the id elsewhere"));
    }

    private static Object[] row(String name, String body, Map<String, String> beside, String... warnings) {
        return new Object[] {name, body, beside, List.of(warnings)};
    }

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public String body;
    @Parameterized.Parameter(2)
    public Map<String, String> beside;
    @Parameterized.Parameter(3)
    public List<String> warnings;

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @BeforeClass
    public static void startServer() throws Exception {
        server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/", exchange -> {
            REQUESTS.incrementAndGet();
            byte[] answer = "<!ENTITY leak 'leaked'>".getBytes(StandardCharsets.UTF_8);
            exchange.sendResponseHeaders(200, answer.length);
            exchange.getResponseBody().write(answer);
            exchange.close();
        });
        server.start();
    }

    @AfterClass
    public static void stopServer() {
        server.stop(0);
    }

    @Test
    public void readsNothingAskedForAndWritesNothingListedWithOneWarningEach() throws Exception {
        Path directory = folder.getRoot().toPath();
        String address = "http://127.0.0.1:" + server.getAddress().getPort();
        Path secret = Files.writeString(directory.resolve("secret.txt"), SECRET + "\n");
        for (Map.Entry<String, String> file : beside.entrySet()) {
            String content = fill(file.getValue(), address, secret);
            if (content.startsWith("-> ")) {
                Path target = Path.of(content.substring(3));
                assumeTrue(target + " exists here", Files.exists(target));
                Files.createSymbolicLink(directory.resolve(file.getKey()), target);
            } else {
                Files.writeString(directory.resolve(file.getKey()), content);
            }
        }
        Path input = Files.writeString(directory.resolve("page.xml"), fill(
            "<!DOCTYPE refentry SYSTEM \"SERVER/docbook.dtd\" [<!ENTITY secret SYSTEM \"SECRET\">"
            + " <!ENTITY % remote SYSTEM \"SERVER/x.dtd\"> %remote;]>\n"
            + "<refentry xmlns=\"http://docbook.org/ns/docbook\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            + "xml:id=\"hostile\"><refnamediv><refname>h</refname>\n"
            + "<refpurpose>hostile</refpurpose></refnamediv><refsection><title>T</title>\n"
            + body + "\n</refsection></refentry>\n", address, secret));
        Path output = directory.resolve("page.html");
        int before = REQUESTS.get();

        String said = StandardError.withoutStructure(StandardError.of(input, output));

        assertEquals("requests to the server", 0, REQUESTS.get() - before);
        List<String> expected = new ArrayList<>();
        for (String warning : warnings) {
            // A warning of no line says so with its own prefix.
            String line = warning.startsWith(": ") ? "" : ":4: warning: ";
            expected.add(input + line + fill(warning, address, secret).replace("DIRECTORY", directory.toString()));
        }
        assertEquals(expected, List.of(said.isEmpty() ? new String[0] : said.split("\n")));
        String html = Files.readString(output);
        assertFalse("the secret", html.contains(SECRET));
        String head = html.substring(0, html.indexOf("</head>"));
        String page = html.substring(html.indexOf("</head>")).toLowerCase(Locale.ROOT);
        for (String element : List.of("<script", "<style", "<meta", "<base", "<link", "<iframe", "<frame", "<object",
            "<embed", "<form", "<template", "<svg", "srcdoc", "leaked", "included", "window.ran")) {
            assertFalse(element, page.contains(element));
        }
        Matcher written = Pattern.compile("(?:href|src)=\"([^\"]*)\"").matcher(page);
        while (written.find()) {
            assertFalse("an address that names a host: " + written.group(1), HOSTS.matcher(written.group(1)).lookingAt());
        }
        assertEquals("the head's own meta elements", 3, count(head, "<meta "));
        assertEquals("the head's own style", 1, count(head, "<style>"));
    }

    private static String fill(String text, String address, Path secret) {
        return text.replace("SERVER", address).replace("SECRET", secret.toUri().toString());
    }

    private static int count(String text, String part) {
        Matcher matcher = Pattern.compile(Pattern.quote(part)).matcher(text);
        int found = 0;
        while (matcher.find()) {
            ++found;
        }
        return found;
    }
}
