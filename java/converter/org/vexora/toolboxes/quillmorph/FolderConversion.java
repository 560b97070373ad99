package org.vexora.toolboxes.quillmorph;

import java.io.BufferedInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

import org.xml.sax.Attributes;
import org.xml.sax.InputSource;
import org.xml.sax.SAXException;
import org.xml.sax.XMLReader;
import org.xml.sax.helpers.DefaultHandler;

import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.DocBook;
import org.vexora.toolboxes.quillmorph.core.PageInput;
import org.vexora.toolboxes.quillmorph.core.SecureParsers;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * A toolbox's help in one call: every *.xml page of a folder whose root is a
 * DocBook refentry, converted into another folder as one call a page would
 * (the same bytes, one page index), on a pool of threads the converter keeps.
 * Each page's warnings are printed together, in name order; a page that
 * fails stops no other, and one error at the end counts and names them.
 */
final class FolderConversion {
    /** How many failures the error gives in full. */
    private static final int SHOWN = 5;
    /** The bytes whose beginning tells an entity file from a page. */
    private static final int START = 512;

    private final Converter converter;
    private final int size;
    private ExecutorService threads;

    /** Pages of converter's, size at a time. */
    FolderConversion(Converter converter, int size) {
        this.converter = converter;
        this.size = size;
    }

    /** The outcome of one page: what it said, and why it failed (null if it did not). */
    private record Done(String said, String failure) {
    }

    void convert(Path input, Path output) throws ConversionException {
        if (!Files.isDirectory(output)) {
            throw new ConversionException(Files.exists(output)
                ? say("The input %s is a folder, so the output must be an existing folder too, and %s is not one",
                    input, output)
                : say("The input %s is a folder, so the output must be an existing folder too, and %s does not exist",
                    input, output));
        }
        converter.prepareFolder(input);
        List<Path> files = xmlFiles(input);
        // Each file's beginning is read side by side; what is skipped is said in name order.
        List<String> others = files.parallelStream().map(FolderConversion::notAPage).toList();
        List<Path> pages = new ArrayList<>();
        for (int index = 0; index < files.size(); ++index) {
            Path file = files.get(index);
            String other = others.get(index);
            if (other == null) {
                pages.add(file);
            } else {
                PageWarnings skip = new PageWarnings(file.toString());
                skip.add(say("skipped, as %s", other));
                skip.print(System.err);
            }
        }
        List<Future<Done>> done = new ArrayList<>();
        ExecutorService pool = pool();
        for (Path page : pages) {
            String file = page.getFileName().toString();
            Path target = output.resolve(file.substring(0, file.length() - ".xml".length()) + ".html");
            done.add(pool.submit(() -> one(page, target)));
        }
        List<String> failures = new ArrayList<>();
        try {
            for (int index = 0; index < done.size(); ++index) {
                Done page = done.get(index).get();
                System.err.print(page.said());
                System.err.flush();
                if (page.failure() != null) {
                    failures.add(pages.get(index).getFileName() + ": " + page.failure());
                }
            }
        } catch (InterruptedException e) {
            // Ctrl-C in the interpreter: every page still under way stops, its output as it was.
            for (Future<Done> page : done) {
                page.cancel(true);
            }
            throw new ConversionException(say("The conversion of the folder %s was stopped, as it was interrupted; "
                + "the pages not yet converted are left as they were", input));
        } catch (ExecutionException e) {
            throw new ConversionException(say("A page of %s could not be converted: %s", input, e.getCause()), e);
        }
        if (!failures.isEmpty()) {
            StringBuilder said = new StringBuilder(pages.size() == 1
                ? say("The page of %s could not be converted: ", input)
                : say("%d of %d pages of %s could not be converted: ", failures.size(), pages.size(), input));
            for (int index = 0; index < Math.min(SHOWN, failures.size()); ++index) {
                said.append(index > 0 ? "; " : "").append(failures.get(index));
            }
            if (failures.size() > SHOWN) {
                said.append(say("; and %d more", failures.size() - SHOWN));
            }
            throw new ConversionException(said.toString());
        }
    }

    /** One page, its warnings kept to be printed with the others in order. */
    private Done one(Path page, Path target) {
        ByteArrayOutputStream said = new ByteArrayOutputStream();
        PrintStream err = new PrintStream(said, true, StandardCharsets.UTF_8);
        String failure = null;
        try {
            converter.convert(page, target, err);
        } catch (ConversionException e) {
            failure = e.getMessage();
        }
        err.flush();
        return new Done(said.toString(StandardCharsets.UTF_8), failure);
    }

    /** The converter's threads, made once and kept, so that each keeps its transformer from call to call. */
    private synchronized ExecutorService pool() {
        if (threads == null) {
            threads = Executors.newFixedThreadPool(size, task -> {
                Thread thread = new Thread(task, "quillmorph page");
                thread.setDaemon(true);
                return thread;
            });
        }
        return threads;
    }

    /** The folder's *.xml files, in name order; regular files only. */
    private static List<Path> xmlFiles(Path folder) throws ConversionException {
        List<Path> files = new ArrayList<>();
        try (DirectoryStream<Path> listed = Files.newDirectoryStream(folder, "*.xml")) {
            for (Path file : listed) {
                if (Files.isRegularFile(file)) {
                    files.add(file);
                }
            }
        } catch (IOException e) {
            throw new ConversionException(say("The folder %s cannot be read: %s", folder, e.getMessage()), e);
        }
        files.sort(null);
        return files;
    }

    /**
     * Why file is not a help page, from its beginning alone (its root is not
     * DocBook's refentry, or it has no element at all, as a file of entities);
     * null for a page, or for one whose own conversion must say what is wrong.
     */
    private static String notAPage(Path file) {
        // Nothing is read of a file that is no page to read (one of the kernel's, that a link leads to):
        // its conversion says why, at once.
        try {
            PageInput.check(file);
        } catch (ConversionException e) {
            return null;
        }
        String[] root = new String[2];
        // One read: the first bytes tell an entity file, then the parser reads from the start again.
        try (InputStream in = new BufferedInputStream(Files.newInputStream(file))) {
            in.mark(START);
            byte[] start = in.readNBytes(START);
            String text = new String(start, StandardCharsets.UTF_8).replaceFirst("^\uFEFF?(<\\?xml[^>]*>)?\\s*", "");
            if (text.startsWith("<!ENTITY")) {
                return say("it holds declarations, not a page (an entity file)");
            }
            in.reset();
            XMLReader reader = SecureParsers.reader();
            reader.setErrorHandler(new DefaultHandler() {
                @Override
                public void fatalError(org.xml.sax.SAXParseException e) throws SAXException {
                    throw e;
                }
            });
            reader.setContentHandler(new DefaultHandler() {
                @Override
                public void startElement(String uri, String local, String qualified, Attributes attributes)
                        throws SAXException {
                    root[0] = uri;
                    root[1] = local;
                    // The root is all that is asked.
                    throw new SAXException("read");
                }
            });
            reader.parse(new InputSource(in));
        } catch (SAXException | IOException | ConversionException e) {
            // A page that cannot be read says why when it is converted.
        }
        if (root[1] == null || (root[1].equals("refentry") && DocBook.NAMESPACE.equals(root[0]))) {
            return null;
        }
        if (root[1].equals("refentry") && root[0].isEmpty()) {
            return say("it is a DocBook 4 page (its refentry is in no namespace)");
        }
        return root[0].isEmpty() ? say("its root element is %s in no namespace, not a DocBook refentry", root[1])
            : say("its root element is %s in %s, not a DocBook refentry", root[1], root[0]);
    }
}
