package org.vexora.toolboxes.quillmorph.check;

import com.thaiopensource.util.PropertyMapBuilder;
import com.thaiopensource.validate.IncorrectSchemaException;
import com.thaiopensource.validate.Schema;
import com.thaiopensource.validate.ValidateProperty;
import com.thaiopensource.validate.rng.SAXSchemaReader;
import com.thaiopensource.xml.sax.XMLReaderCreator;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Set;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CompletionException;
import java.util.function.Supplier;

import org.xml.sax.InputSource;
import org.xml.sax.SAXParseException;
import org.xml.sax.SAXException;
import org.xml.sax.XMLReader;
import org.xml.sax.helpers.DefaultHandler;

import org.vexora.toolboxes.quillmorph.core.Background;
import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.SecureParsers;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * DocBook 5's RELAX NG schema, had once per converter beside the
 * stylesheet: read from its snapshot, or compiled through the secure parser
 * (the schema is one file and reads nothing else). A schema is shared by
 * every thread; each page gets a check of its own.
 */
public final class DocBookSchema {
    /** A schema read, or why not. */
    private record Read(Schema schema, SchemaNames names, String failure) {
    }

    private final CompletableFuture<Read> read;
    /** Each thread's validator, made for the schema once it is read. */
    private final ThreadLocal<StructureCheck.Reused> validators = new ThreadLocal<>();

    /**
     * The schema at file as prepared gives it (read from its snapshot), or,
     * when that gives none, compiled from the file then, on a thread of its own.
     */
    public DocBookSchema(Path file, CompletableFuture<Schema> prepared) {
        this.read = prepared.exceptionally(failure -> null).thenCompose(schema -> schema != null
            ? CompletableFuture.completedFuture(new Read(schema, new SchemaNames(file), null))
            : Background.start("quillmorph schema", () -> read(file)));
    }

    /**
     * The check of one page, whose problems go to warnings, where MathML's
     * elements are mathNames; null when the schema cannot be read.
     */
    public StructureCheck check(PageWarnings warnings, Set<String> mathNames) {
        Read schema;
        try {
            schema = read.join();
        } catch (CompletionException e) {
            return null;
        }
        if (schema.schema() == null) {
            return null;
        }
        StructureCheck.Reused validator = validators.get();
        if (validator == null || validator.retired) {
            validator = new StructureCheck.Reused(schema.schema());
            validators.set(validator);
        }
        return new StructureCheck(validator, schema.names(), mathNames, warnings);
    }

    /**
     * What task gives, run as soon as the schema is read (or has failed to
     * be): on the thread that reads it, or at once if it is read.
     */
    public <T> CompletableFuture<T> whenRead(Supplier<T> task) {
        return read.thenApply(schema -> task.get());
    }

    /** True once the schema has been read (or has failed to be). */
    public boolean ready() {
        return read.isDone();
    }

    /** Why no page is checked, or null when pages are. */
    public String failure() {
        return read.join().failure();
    }

    private static Read read(Path file) {
        if (!Files.isRegularFile(file)) {
            return new Read(null, null, say("DocBook's schema %s does not exist (install docbook5-xml or set the "
                + "Java property quillmorph.docbook.schema)", file));
        }
        try {
            return new Read(compile(file), new SchemaNames(file), null);
        } catch (IOException | SAXException | IncorrectSchemaException | RuntimeException e) {
            return new Read(null, null, say("DocBook's schema %s cannot be read: %s", file, e.getMessage()));
        }
    }

    /** The schema at file, compiled. */
    public static Schema compile(Path file) throws IOException, SAXException, IncorrectSchemaException {
        PropertyMapBuilder properties = new PropertyMapBuilder();
        properties.put(ValidateProperty.XML_READER_CREATOR, new SecureReaders());
        properties.put(ValidateProperty.ERROR_HANDLER, new SchemaErrors());
        return SAXSchemaReader.getInstance().createSchema(new InputSource(file.toUri().toString()),
            properties.toPropertyMap());
    }

    /** The schema is read through the secure parser. Named, not a lambda: the compiled schema keeps it. */
    private static final class SecureReaders implements XMLReaderCreator {
        @Override
        public XMLReader createXMLReader() throws SAXException {
            try {
                return SecureParsers.reader();
            } catch (ConversionException e) {
                throw new SAXException(e.getMessage(), e);
            }
        }
    }

    /** An error in the schema is a schema that cannot be read. */
    private static final class SchemaErrors extends DefaultHandler {
        @Override
        public void error(SAXParseException e) throws SAXException {
            throw e;
        }
    }
}
