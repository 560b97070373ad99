package org.vexora.toolboxes.quillmorph;

import java.io.PrintStream;
import java.nio.file.Path;
import java.util.Set;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.atomic.AtomicBoolean;

import org.vexora.toolboxes.quillmorph.check.DocBookSchema;
import org.vexora.toolboxes.quillmorph.check.StructureCheck;
import org.vexora.toolboxes.quillmorph.core.Background;
import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;
import org.vexora.toolboxes.quillmorph.core.Settings;
import org.vexora.toolboxes.quillmorph.page.PageIndexes;
import org.vexora.toolboxes.quillmorph.snapshot.SchemaSnapshot;
import org.vexora.toolboxes.quillmorph.stylesheet.DocBookStylesheet;
import org.vexora.toolboxes.quillmorph.writer.Safelist;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Converts DocBook 5 help pages (refentry) into standalone HTML pages, with
 * settings fixed when it is made. It owns what is worth keeping between
 * pages: the compiled stylesheet, each thread's transformer and the page
 * index of each help directory. Every thread may use it at once.
 */
public final class Converter {
    /** MathML's elements, as the page writer knows them: the structure check and the damage check read them. */
    static final Set<String> MATH_ELEMENTS = Safelist.PAGE.mathElements();

    private final Settings settings;
    private final DocBookStylesheet stylesheet;
    private final PageIndexes indexes = new PageIndexes();
    private final FolderConversion folders;
    private final DocBookSchema schema;
    /** Whether the schema's absence has been said, once per converter. */
    private final AtomicBoolean uncheckedSaid = new AtomicBoolean();

    public Converter(Settings settings) {
        this.settings = settings;
        this.stylesheet = new DocBookStylesheet(settings);
        // The schema's snapshot is read once the stylesheet's is, with Kryo's code compiled by then.
        this.schema = new DocBookSchema(settings.schema, stylesheet.fromSnapshot().thenCompose(read -> read
            ? Background.start("quillmorph schema snapshot", () -> SchemaSnapshot.load(settings))
            : CompletableFuture.completedFuture(null)));
        this.folders = new FolderConversion(this, settings.threads);
    }

    /** The converter of the virtual machine's properties, made once: what the interpreter's command uses. */
    public static Converter standard() {
        return Standard.CONVERTER;
    }

    private static final class Standard {
        static final Converter CONVERTER = new Converter(Settings.system());
    }

    /** Converts the page at input into output; warnings go to standard error. */
    public void convert(Path input, Path output) throws ConversionException {
        convert(input, output, System.err);
    }

    /**
     * Converts every help page of the folder input into the folder output
     * (STEM.html each, images in output/images), on the converter's threads;
     * warnings go to standard error, page by page in name order.
     */
    public void convertFolder(Path input, Path output) throws ConversionException {
        folders.convert(input, output);
    }

    /**
     * Starts what a folder's pages will all need, beside the folder's own
     * listing: the compiled stylesheet, and the ids of the folder's pages.
     */
    void prepareFolder(Path folder) {
        stylesheet.prepare();
        indexes.readAhead(folder);
    }

    /** Converts the page at input into output; its warnings go to err, together, once it is done. */
    void convert(Path input, Path output, PrintStream err) throws ConversionException {
        convert(input, output, err, true);
    }

    /**
     * Converts the page at input into output, as {@link #convert(Path, Path, PrintStream)};
     * without followLinks, for an output whose name the converter chose, one that is a symbolic link is refused.
     */
    void convert(Path input, Path output, PrintStream err, boolean followLinks) throws ConversionException {
        new PageConversion(settings, stylesheet, schema, indexes, this::checked, input, output, err, followLinks).run();
    }

    /** The structure check of a page, whose problems go to warnings; null, said once, without the schema. */
    private StructureCheck checked(PageWarnings structure) {
        StructureCheck check = schema.check(structure, MATH_ELEMENTS);
        if (check == null && uncheckedSaid.compareAndSet(false, true)) {
            System.err.println(PageWarnings.printable("quillmorph: warning: "
                + say("pages are converted without their structure check: %s", schema.failure())));
        }
        return check;
    }
}
