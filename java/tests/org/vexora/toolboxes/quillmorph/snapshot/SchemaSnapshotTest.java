package org.vexora.toolboxes.quillmorph.snapshot;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import com.thaiopensource.util.PropertyMapBuilder;
import com.thaiopensource.validate.Schema;
import com.thaiopensource.validate.ValidateProperty;
import com.thaiopensource.validate.Validator;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;
import org.xml.sax.InputSource;
import org.xml.sax.SAXParseException;
import org.xml.sax.XMLReader;
import org.xml.sax.helpers.DefaultHandler;
import org.vexora.toolboxes.quillmorph.check.DocBookSchema;
import org.vexora.toolboxes.quillmorph.core.SecureParsers;
import org.vexora.toolboxes.quillmorph.core.Settings;

/**
 * Runs with the built snapshot configured: DocBook's schema read from its
 * snapshot says of every test page and example what the compiled schema
 * says; one that others may write, or of another schema file, is not used.
 */
public class SchemaSnapshotTest {
    private static final Path PAGES = Paths.get(System.getProperty("quillmorph.test.pages", "java/tests/pages"));
    private static final Path EXAMPLES = Paths.get(System.getProperty("quillmorph.examples", "examples"));

    private static List<String> problems(Schema schema, Path page) throws Exception {
        List<String> said = new ArrayList<>();
        PropertyMapBuilder properties = new PropertyMapBuilder();
        properties.put(ValidateProperty.ERROR_HANDLER, new DefaultHandler() {
            @Override
            public void error(SAXParseException e) {
                said.add(e.getLineNumber() + ":" + e.getColumnNumber() + ": " + e.getMessage());
            }
        });
        Validator validator = schema.createValidator(properties.toPropertyMap());
        XMLReader reader = SecureParsers.reader();
        reader.setContentHandler(validator.getContentHandler());
        reader.setErrorHandler(new DefaultHandler());
        try {
            reader.parse(new InputSource(page.toUri().toString()));
        } catch (SAXParseException e) {
            said.add("not well-formed");
        }
        return said;
    }

    @Test
    public void theSnapshotsSchemaSaysWhatTheCompiledOneSays() throws Exception {
        Settings settings = Settings.system();
        Schema read = SchemaSnapshot.read(SchemaSnapshot.location(settings.snapshot), settings.schema);
        Schema compiled = DocBookSchema.compile(settings.schema);
        List<Path> pages = new ArrayList<>();
        for (Path folder : List.of(PAGES.resolve("help"), EXAMPLES)) {
            try (Stream<Path> listed = Files.list(folder)) {
                listed.filter(path -> path.toString().endsWith(".xml")).sorted().forEach(pages::add);
            }
        }
        int said = 0;
        for (Path page : pages) {
            List<String> expected = problems(compiled, page);
            assertEquals(page.toString(), expected, problems(read, page));
            said += expected.size();
        }
        assertTrue("the pages hold problems to compare", said > 0);
    }

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void aSnapshotOthersMayWriteIsNotUsed() throws Exception {
        Settings settings = Settings.system();
        Path built = SchemaSnapshot.location(settings.snapshot);
        Path copy = SchemaSnapshot.location(folder.getRoot().toPath().resolve("copied.snapshot"));
        Files.copy(built, copy);
        Files.copy(SnapshotFile.classList(built), SnapshotFile.classList(copy));
        Files.setPosixFilePermissions(copy, PosixFilePermissions.fromString("rw-rw-r--"));
        try {
            SchemaSnapshot.read(copy, settings.schema);
            fail("a snapshot its group may write was read");
        } catch (SnapshotRefused e) {
            assertTrue(e.untrusted);
            assertEquals("it is writable by its group or by others", e.getMessage());
        }
    }

    @Test
    public void aSnapshotOfAnotherSchemaFileIsNotUsed() throws Exception {
        Settings settings = Settings.system();
        try {
            SchemaSnapshot.read(SchemaSnapshot.location(settings.snapshot), settings.schema.resolveSibling("docbookxi.rng"));
            fail("the snapshot was read for another schema");
        } catch (SnapshotRefused e) {
            assertEquals("its schema, jars or Java have changed since it was made", e.getMessage());
        }
    }

    /** Jing compiled the schema in the snapshot: a snapshot made with one Jing is stale with another. */
    @Test
    public void theSnapshotsKeyHoldsJingsJar() throws Exception {
        Settings settings = Settings.system();
        Path made = folder.newFolder("made").toPath().resolve("quillmorph.snapshot");
        SchemaSnapshot.write(made, DocBookSchema.compile(settings.schema), settings.schema);
        SnapshotFile written = SnapshotFile.read(SchemaSnapshot.location(made));
        assertEquals(List.of(settings.schema, SnapshotKey.jarOf(com.thaiopensource.validate.rng.SAXSchemaReader.class)),
            written.modules);
    }
}
