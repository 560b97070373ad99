package org.vexora.toolboxes.quillmorph.core;

import java.io.IOException;
import java.io.InputStream;
import java.io.UncheckedIOException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Properties;

/**
 * A converter's settings, immutable: read from Java properties over the
 * defaults the build wrote into the jar. The interpreter's converter takes
 * the virtual machine's properties once; tests make their own.
 */
public final class Settings {
    /** The DocBook XSL (namespaced) directory. */
    public static final String DOCBOOK_PROPERTY = "quillmorph.docbook.xsl";
    /** DocBook 5's RELAX NG schema, which each page is checked against. */
    public static final String SCHEMA_PROPERTY = "quillmorph.docbook.schema";
    /** With this true, a page with any warning fails, and its output is not replaced. */
    public static final String STRICT_PROPERTY = "quillmorph.strict";
    /** How many pages of a folder are converted at once; the processors the JVM may use by default. */
    public static final String THREADS_PROPERTY = "quillmorph.threads";
    /** The compiled-stylesheet snapshot; empty for none. */
    public static final String SNAPSHOT_PROPERTY = "quillmorph.snapshot";
    /** With this true, standard error says whether the snapshot was used, and if not, why. */
    public static final String SNAPSHOT_REPORT_PROPERTY = "quillmorph.snapshot.report";
    /** True when the user named the snapshot: then a snapshot that is not used is always said to be. */
    public static final String SNAPSHOT_NAMED_PROPERTY = "quillmorph.snapshot.named";
    /** The most bytes an image may have to be copied. */
    public static final String IMAGE_LIMIT_PROPERTY = "quillmorph.image.limit";
    public static final long DEFAULT_IMAGE_LIMIT = 16L << 20;
    /** With this true, images and media on other servers are loaded as the page is read. */
    public static final String REMOTE_MEDIA_PROPERTY = "quillmorph.remote.media";
    /** The most seconds one page may take before its conversion is stopped. */
    public static final String TIME_LIMIT_PROPERTY = "quillmorph.time.limit";
    public static final long DEFAULT_TIME_LIMIT = 300;

    public final Path docbook;
    public final Path schema;
    public final boolean strict;
    /** Null when no snapshot is configured. */
    public final Path snapshot;
    public final boolean snapshotReport;
    public final boolean snapshotNamed;
    public final long imageLimit;
    public final boolean remoteMedia;
    /** In seconds. */
    public final long timeLimit;
    public final int threads;

    private Settings(Properties properties, Properties defaults) {
        docbook = Paths.get(properties.getProperty(DOCBOOK_PROPERTY, defaults.getProperty(DOCBOOK_PROPERTY)));
        schema = Paths.get(properties.getProperty(SCHEMA_PROPERTY, defaults.getProperty(SCHEMA_PROPERTY, "")));
        strict = Boolean.parseBoolean(properties.getProperty(STRICT_PROPERTY));
        String snapshotPath = properties.getProperty(SNAPSHOT_PROPERTY, "");
        snapshot = snapshotPath.isEmpty() ? null : Paths.get(snapshotPath);
        snapshotReport = Boolean.parseBoolean(properties.getProperty(SNAPSHOT_REPORT_PROPERTY));
        snapshotNamed = Boolean.parseBoolean(properties.getProperty(SNAPSHOT_NAMED_PROPERTY));
        imageLimit = number(properties, IMAGE_LIMIT_PROPERTY, DEFAULT_IMAGE_LIMIT);
        remoteMedia = Boolean.parseBoolean(properties.getProperty(REMOTE_MEDIA_PROPERTY));
        long seconds = number(properties, TIME_LIMIT_PROPERTY, DEFAULT_TIME_LIMIT);
        timeLimit = seconds > 0 ? seconds : DEFAULT_TIME_LIMIT;
        long given = number(properties, THREADS_PROPERTY, 0);
        threads = given > 0 ? (int) Math.min(given, 256) : Runtime.getRuntime().availableProcessors();
    }

    /** The number a property gives, or the default when it gives none. */
    private static long number(Properties properties, String name, long fallback) {
        try {
            return Long.parseLong(properties.getProperty(name, String.valueOf(fallback)).trim());
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    /** The settings properties give, with the build's defaults for what they leave out. */
    public static Settings of(Properties properties) {
        return new Settings(properties, buildDefaults());
    }

    /** The settings of the virtual machine's properties, as they are now. */
    public static Settings system() {
        return of(System.getProperties());
    }

    /** What the build configured: the DocBook location among them. */
    private static Properties buildDefaults() {
        Properties defaults = new Properties();
        try (InputStream in = Settings.class.getResourceAsStream("build.properties")) {
            if (in != null) {
                defaults.load(in);
            }
        } catch (IOException e) {
            throw new UncheckedIOException("the converter's jar cannot be read", e);
        }
        return defaults;
    }
}
