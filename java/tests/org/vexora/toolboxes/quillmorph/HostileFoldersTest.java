package org.vexora.toolboxes.quillmorph;

import static org.junit.Assert.assertEquals;

import java.net.StandardProtocolFamily;
import java.net.UnixDomainSocketAddress;
import java.nio.channels.ServerSocketChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Collection;
import java.util.List;
import java.util.stream.Stream;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

/**
 * A folder of a toolbox that someone else shaped, converted by a process of
 * its own in a given locale: each row the folders' shape, then the exit
 * status, what was said (HELP and OUT stand for the folders; what the C
 * locale cannot print is a ?) and the output folder's names afterwards
 * (what is not ASCII, a ? a byte).
 */
@RunWith(Parameterized.class)
public class HostileFoldersTest {
    /** A page that links to none and holds no id: its copies say nothing of each other. */
    private static final String PAGE = "<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\"><refnamediv>"
        + "<refname>p</refname><refpurpose>a page</refpurpose></refnamediv><refsection><title>T</title><para>x</para>"
        + "</refsection></refentry>\n";

    /** Shapes the input folder help, the output folder out, and what lies beside them in root. */
    private interface Fixture {
        void make(Path root, Path help, Path out) throws Exception;
    }

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            row("a link already in the output is not written through", "C.UTF-8", (root, help, out) -> {
                Path victim = Files.writeString(Files.createDirectory(root.resolve("victim")).resolve("keys"), "mine");
                Files.createSymbolicLink(out.resolve("b.html"), Paths.get("../victim/keys"));
            }, 1, "1 of 2 pages of HELP could not be converted: b.xml: The output OUT/b.html is a "
                + "symbolic link (to ../victim/keys): the pages of a folder are written as files of their own, never "
                + "through a link.\n", List.of("a.html", "b.html")),
            row("names that are not UTF-8 never share an output", "C.UTF-8", (root, help, out) -> {
                sh("cp \"$1\" \"$2/$(printf 'a\\377.xml')\" && cp \"$1\" \"$2/$(printf 'a\\376.xml')\" && "
                    + "cp \"$1\" \"$2/$(printf 'a\\357\\277\\275.xml')\"", help.resolve("a.xml"), help);
            }, 1, "2 of 5 pages of HELP could not be converted: a\uFFFD.xml: its name is not text in the "
                + "character set UTF-8, so no output can be named after it: rename it; a\uFFFD.xml: its name is not "
                + "text in the character set UTF-8, so no output can be named after it: rename it.\n",
                List.of("a.html", "a???.html", "b.html")),
            row("a name the C locale cannot hold is one page's failure", "C", (root, help, out) -> {
                sh("cp \"$1\" \"$2/$(printf '\\303\\251t\\303\\251.xml')\"", help.resolve("a.xml"), help);
            }, 1, "1 of 3 pages of HELP could not be converted: ??t??.xml: its name is not "
                + "text in the character set ANSI_X3.4-1968, so no output can be named after it; non-ASCII names "
                + "need a UTF-8 locale.\n", List.of("a.html", "b.html")),
            row("entries named *.xml that are no files are said, each under its name", "C.UTF-8",
                (root, help, out) -> {
                    Files.createDirectory(help.resolve("sub.xml"));
                    Files.createSymbolicLink(help.resolve("gone.xml"), help.resolve("nothing"));
                    sh("mkfifo \"$1/fifo.xml\"", help);
                    try (ServerSocketChannel socket = ServerSocketChannel.open(StandardProtocolFamily.UNIX)) {
                        socket.bind(UnixDomainSocketAddress.of(help.resolve("socket.xml")));
                    }
                }, 0, "HELP/fifo.xml: warning: skipped, as it is not a regular file (a FIFO, a socket or a device)\n"
                    + "HELP/gone.xml: warning: skipped, as it is a symbolic link to nothing\n"
                    + "HELP/socket.xml: warning: skipped, as it is not a regular file (a FIFO, a socket or a device)\n"
                    + "HELP/sub.xml: warning: skipped, as it is a folder, not a file\n",
                List.of("a.html", "b.html")));
    }

    private static Object[] row(String name, String locale, Fixture fixture, int status, String said,
                                List<String> written) {
        return new Object[] {name, locale, fixture, status, said, written};
    }

    private static void sh(String script, Path... arguments) throws Exception {
        List<String> command = new ArrayList<>(List.of("sh", "-c", script, "sh"));
        for (Path argument : arguments) {
            command.add(argument.toString());
        }
        assertEquals(script, 0, new ProcessBuilder(command).inheritIO().start().waitFor());
    }

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public String locale;
    @Parameterized.Parameter(2)
    public Fixture fixture;
    @Parameterized.Parameter(3)
    public int status;
    @Parameterized.Parameter(4)
    public String said;
    @Parameterized.Parameter(5)
    public List<String> written;

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void convertsWhatItMayAndNamesEveryOtherEntry() throws Exception {
        Path root = folder.getRoot().toPath();
        Path help = Files.createDirectory(root.resolve("help"));
        Path out = Files.createDirectory(root.resolve("out"));
        Files.writeString(help.resolve("a.xml"), PAGE);
        Files.writeString(help.resolve("b.xml"), PAGE);
        fixture.make(root, help, out);
        ProcessBuilder conversion = new ProcessBuilder(ConverterProcess.command(help, out)).redirectErrorStream(true);
        conversion.environment().put("LC_ALL", locale);
        Process process = conversion.start();
        String printed = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(said.replace("HELP", help.toString()).replace("OUT", out.toString()), printed);
        assertEquals(status, process.waitFor());
        try (Stream<Path> files = Files.list(out)) {
            // The tests run in the C locale, where each byte of a name that is not ASCII reads as one ?.
            assertEquals(written, files.map(path -> path.getFileName().toString().replaceAll("[^\\x00-\\x7F]", "?"))
                .sorted().toList());
        }
        if (Files.exists(root.resolve("victim"))) {
            assertEquals("mine", Files.readString(root.resolve("victim/keys")));
        }
    }
}
