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
import java.nio.file.attribute.BasicFileAttributes;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.Callable;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;

import org.xml.sax.Attributes;
import org.xml.sax.InputSource;
import org.xml.sax.SAXException;
import org.xml.sax.XMLReader;
import org.xml.sax.helpers.DefaultHandler;

import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.DocBook;
import org.vexora.toolboxes.quillmorph.core.FileNames;
import org.vexora.toolboxes.quillmorph.core.OrdinaryFiles;
import org.vexora.toolboxes.quillmorph.core.PageInput;
import org.vexora.toolboxes.quillmorph.core.SecureParsers;
import org.vexora.toolboxes.quillmorph.core.Translations;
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
    /** How long a stopped folder waits for each page under way to see its interruption. */
    private static final long STOP_WAIT_SECONDS = 10;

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

    /** A file of the folder that is to be converted: a page, or a name that is its failure already. */
    private record Listed(Path file, String failure) {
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
        List<Listed> pages = pages(input);
        List<String> failures = run(pages, output, input);
        if (!failures.isEmpty()) {
            throw failed(input, pages.size(), failures);
        }
    }

    /** The folder's pages, in name order: each other entry is skipped with a warning of its own. */
    private static List<Listed> pages(Path input) throws ConversionException {
        List<Listed> listed = new ArrayList<>();
        for (Path file : xmlFiles(input)) {
            String skipped = skipped(file);
            if (skipped != null) {
                skip(file, skipped);
                continue;
            }
            listed.add(new Listed(file, unmappedName(file)));
        }
        // Each file's beginning is read side by side; what is skipped is said in name order.
        List<String> others = listed.parallelStream()
            .map(page -> page.failure() == null ? notAPage(page.file()) : null).toList();
        List<Listed> pages = new ArrayList<>();
        for (int index = 0; index < listed.size(); ++index) {
            if (others.get(index) == null) {
                pages.add(listed.get(index));
            } else {
                skip(listed.get(index).file(), others.get(index));
            }
        }
        return pages;
    }

    /**
     * Converts pages into output on the pool and prints each page's warnings in
     * name order; returns the failures, each under its page's name. Nothing of
     * this call goes on once it returns, an interruption included: a page under
     * way is stopped and has removed its temporary file, and the interpreter
     * may end the process at once.
     */
    private List<String> run(List<Listed> pages, Path output, Path input) throws ConversionException {
        List<PageTask> tasks = new ArrayList<>();
        ExecutorService pool = pool();
        for (Listed page : pages) {
            if (page.failure() == null) {
                String file = page.file().getFileName().toString();
                Path target = output.resolve(file.substring(0, file.length() - ".xml".length()) + ".html");
                tasks.add(new PageTask(pool, () -> one(page.file(), target)));
            } else {
                tasks.add(new PageTask(new Done("", page.failure())));
            }
        }
        List<String> failures = new ArrayList<>();
        try {
            for (int index = 0; index < tasks.size(); ++index) {
                Done page = tasks.get(index).done();
                System.err.print(page.said());
                System.err.flush();
                if (page.failure() != null) {
                    failures.add(pages.get(index).file().getFileName() + ": " + page.failure());
                }
            }
        } catch (InterruptedException e) {
            // Ctrl-C in the interpreter: every page still under way stops, its output as it was.
            throw new ConversionException(say("The conversion of the folder %s was stopped, as it was interrupted; "
                + "the pages not yet converted are left as they were", input));
        } finally {
            for (PageTask task : tasks) {
                task.stop();
            }
            for (PageTask task : tasks) {
                task.awaitEnd();
            }
        }
        return failures;
    }

    /** The one error of a folder with failures: how many of how many, and the first SHOWN in full. */
    private static ConversionException failed(Path input, int pages, List<String> failures) {
        StringBuilder said = new StringBuilder(pages == 1
            ? say("The page of %s could not be converted: ", input)
            : Translations.sayPlural("%d of %d pages of %s could not be converted: ",
                "%d of %d pages of %s could not be converted: ", failures.size(), failures.size(), pages, input));
        for (int index = 0; index < Math.min(SHOWN, failures.size()); ++index) {
            said.append(index > 0 ? "; " : "").append(failures.get(index));
        }
        if (failures.size() > SHOWN) {
            said.append(say("; and %d more", failures.size() - SHOWN));
        }
        return new ConversionException(said.toString());
    }

    private static void skip(Path file, String why) {
        PageWarnings skip = new PageWarnings(file.toString());
        skip.add(say("skipped, as %s", why));
        skip.print(System.err);
    }

    /**
     * One page on the pool, or one whose outcome is known already. It ends
     * when it ran, or when it was stopped before it began; a page stopped
     * while it runs ends once its conversion has seen the interruption and
     * cleaned up.
     */
    private static final class PageTask {
        private static final int QUEUED = 0;
        private static final int RUNNING = 1;
        private static final int ENDED = 2;

        private final AtomicInteger state = new AtomicInteger(QUEUED);
        private final CountDownLatch ended = new CountDownLatch(1);
        private final Future<Done> outcome;

        PageTask(ExecutorService pool, Callable<Done> page) {
            outcome = pool.submit(() -> {
                if (!state.compareAndSet(QUEUED, RUNNING)) {
                    return null;
                }
                try {
                    return page.call();
                } finally {
                    state.set(ENDED);
                    ended.countDown();
                }
            });
        }

        PageTask(Done known) {
            state.set(ENDED);
            ended.countDown();
            outcome = CompletableFuture.completedFuture(known);
        }

        Done done() throws InterruptedException {
            try {
                return outcome.get();
            } catch (ExecutionException e) {
                // one() turns every failure of a page into its outcome; what is left is the machine's.
                return new Done("", String.valueOf(e.getCause()));
            }
        }

        void stop() {
            if (state.compareAndSet(QUEUED, ENDED)) {
                ended.countDown();
            }
            outcome.cancel(true);
        }

        /**
         * Waits, even when interrupted, for a page that runs: it sees its interruption within a moment. One that
         * does not within STOP_WAIT_SECONDS is in a read nothing can stop, and is left to end on its own.
         */
        void awaitEnd() {
            boolean interrupted = false;
            long end = System.nanoTime() + TimeUnit.SECONDS.toNanos(STOP_WAIT_SECONDS);
            for (;;) {
                try {
                    ended.await(Math.max(0, end - System.nanoTime()), TimeUnit.NANOSECONDS);
                    break;
                } catch (InterruptedException e) {
                    interrupted = true;
                }
            }
            if (interrupted) {
                Thread.currentThread().interrupt();
            }
        }
    }

    /** One page, its warnings kept to be printed with the others in order; every failure is the page's own. */
    private Done one(Path page, Path target) {
        ByteArrayOutputStream said = new ByteArrayOutputStream();
        PrintStream err = new PrintStream(said, true, StandardCharsets.UTF_8);
        String failure = null;
        try {
            converter.convert(page, target, err, false);
        } catch (ConversionException e) {
            failure = e.getMessage();
        } catch (RuntimeException | StackOverflowError e) {
            failure = say("the converter failed on this page (%s); the output is left as it was", e);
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

    /** The folder's entries named *.xml in any case, in name order. */
    private static List<Path> xmlFiles(Path folder) throws ConversionException {
        List<Path> files = new ArrayList<>();
        try (DirectoryStream<Path> listed = Files.newDirectoryStream(folder,
                entry -> entry.getFileName().toString().toLowerCase(Locale.ROOT).endsWith(".xml"))) {
            for (Path file : listed) {
                files.add(file);
            }
        } catch (IOException e) {
            throw new ConversionException(say("The folder %s cannot be read: %s", folder, e.getMessage()), e);
        }
        files.sort(null);
        return files;
    }

    /**
     * Why the entry file is no file to convert (named *.XML, a folder, a FIFO,
     * a socket, a device, a link to nothing), or null for a regular file
     * named *.xml, after links.
     */
    private static String skipped(Path file) {
        String name = file.getFileName().toString();
        if (!name.endsWith(".xml")) {
            return say("its name ends in %s, not .xml, which the pages of a folder end in",
                name.substring(name.length() - ".xml".length()));
        }
        BasicFileAttributes attributes;
        try {
            attributes = Files.readAttributes(file, BasicFileAttributes.class);
        } catch (IOException e) {
            return Files.isSymbolicLink(file) ? say("it is a symbolic link to nothing")
                : say("it cannot be read: %s", e.getMessage());
        }
        return attributes.isRegularFile() ? null
            : attributes.isDirectory() ? say("it is a folder, not a file")
            : say("it is not a regular file (a FIFO, a socket or a device)");
    }

    /**
     * Why file's name makes it no page of its own here, or null: its output's
     * name is made from the name as text, and a name whose bytes are not text
     * in the locale's character set (not UTF-8; not ASCII in the C locale)
     * would lose them, two pages to one output.
     */
    private static String unmappedName(Path file) {
        if (FileNames.asText(file)) {
            return null;
        }
        String name = file.getFileName().toString();
        String charset = System.getProperty("sun.jnu.encoding", "the locale's");
        return name.chars().allMatch(character -> character < 0x80 || character == 0xFFFD)
            && !charset.equalsIgnoreCase("UTF-8")
            ? say("its name is not text in the character set %s, so no output can be named after it; non-ASCII "
                + "names need a UTF-8 locale", charset)
            : say("its name is not text in the character set %s, so no output can be named after it: rename it",
                charset);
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
        try (InputStream in = new BufferedInputStream(OrdinaryFiles.open(file))) {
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
        // A root that is almost a page's is a page with a slip: its conversion fails, naming it.
        if (root[1] == null || (root[1].equals("refentry") && DocBook.NAMESPACE.equals(root[0]))
            || DocBook.nearMiss(root[0], root[1]) != null) {
            return null;
        }
        if (root[1].equals("refentry") && root[0].isEmpty()) {
            return say("it is a DocBook 4 page (its refentry is in no namespace)");
        }
        return root[0].isEmpty() ? say("its root element is %s in no namespace, not a DocBook refentry", root[1])
            : say("its root element is %s in %s, not a DocBook refentry", root[1], root[0]);
    }
}
