package org.vexora.toolboxes.quillmorph.page;

import com.icl.saxon.Context;

import java.io.IOException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.PageOutput;
import org.vexora.toolboxes.quillmorph.core.PageWarnings;
import org.vexora.toolboxes.quillmorph.writer.SafeUrls;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * The images of one page. A help directory is shipped without its sources,
 * so each image the page names is copied into the one folder the converter
 * owns, images/ beside the output, under a name made of its file's stem and
 * a digest of its content: a page cannot choose where a copy lands, two
 * different images never share a name, and identical ones share one copy.
 * The transformation only collects them; they are written once the page is
 * whole, just before it is put in place.
 */
public final class PageImages {
    static final String FOLDER = "images";
    private static final int STEM_LENGTH = 48;

    /** An image to copy, with where the page names it first. */
    private record Collected(ImageFile image, String fileref, int line) {
    }

    /** Images to copy, by the name they get. */
    private final Map<String, Collected> collected = new LinkedHashMap<>();
    /** A file the page names, read and checked: the image, or why it is none. */
    private record Read(ImageFile image, ImageFile.Refused refused) {
    }

    /** Each file the page names, read and checked once however often it is named. */
    private final Map<Path, Read> read = new HashMap<>();
    /** What {@link #write} made, taken away again should the page not be put in place. */
    private final List<Path> made = new ArrayList<>();
    private Path madeFolder;

    /**
     * Called by the stylesheet for each image: the src that the page should
     * use, or the empty string when the image is not copied (then a warning
     * says why, and the page keeps the src it wrote).
     */
    public static String place(Context context, String fileref) {
        PageContext page = PageContext.of(context);
        int line = PageContext.line(context);
        String refused = SafeUrls.refusal(fileref);
        if (!refused.isEmpty()) {
            page.warnings.add(line, say("the image %s is not written, %s", fileref, refused));
            return "";
        }
        if (SafeUrls.scheme(fileref) != null) {
            return fileref;
        }
        try {
            Path source;
            try {
                source = page.sourceDirectory().resolve(fileref);
            } catch (InvalidPathException e) {
                throw new ImageFile.Refused(say("cannot be a file name here"));
            }
            ImageFile image = page.images.readOnce(source.toAbsolutePath().normalize(), page.imageLimit);
            String name = name(image);
            page.images.collected.putIfAbsent(name, new Collected(image, fileref, line));
            return FOLDER + "/" + name;
        } catch (ImageFile.Refused e) {
            page.warnings.add(line, say("the image %s %s; it is not copied", fileref, e.getMessage()));
            return "";
        }
    }

    private ImageFile readOnce(Path source, long limit) throws ImageFile.Refused {
        Read known = read.get(source);
        if (known == null) {
            try {
                known = new Read(ImageFile.read(source, limit), null);
            } catch (ImageFile.Refused e) {
                known = new Read(null, e);
            }
            read.put(source, known);
        }
        if (known.refused() != null) {
            throw known.refused();
        }
        return known.image();
    }

    /** STEM-DIGEST.EXT, from characters that need no escaping in a URL or a shell. */
    private static String name(ImageFile image) {
        String file = image.source.getFileName().toString();
        int dot = file.lastIndexOf('.');
        String stem = (dot > 0 ? file.substring(0, dot) : file).replaceAll("[^A-Za-z0-9_-]", "_");
        if (stem.length() > STEM_LENGTH) {
            stem = stem.substring(0, STEM_LENGTH);
        }
        return (stem.isEmpty() ? "image" : stem) + "-" + image.shortDigest() + "." + image.kind.extension;
    }

    /**
     * Copies the collected images into images/ beside the page, each through
     * a temporary file and a rename. One whose place is taken by what must
     * not be replaced is a warning; one that cannot be written (a full disk,
     * a folder that cannot be made) fails the page, which would show a
     * missing image: what was made is taken away again, and the old page stays.
     */
    public void write(Path outputDirectory, PageWarnings warnings) throws ConversionException {
        if (collected.isEmpty()) {
            return;
        }
        Path folder = outputDirectory.resolve(FOLDER);
        try {
            String refused = folderRefusal(folder);
            for (Map.Entry<String, Collected> entry : collected.entrySet()) {
                Path target = folder.resolve(entry.getKey());
                Collected image = entry.getValue();
                String reason = refused != null ? refused : copy(image.image(), target);
                if (reason != null) {
                    warnings.add(image.line(), say("the image %s is not copied to %s: %s", image.fileref(), target,
                        reason));
                }
            }
        } catch (ConversionException e) {
            withdraw();
            throw e;
        }
    }

    /** Removes what {@link #write} made: the page it belongs to was not put in place. */
    public void withdraw() {
        for (Path file : made) {
            deleteQuietly(file);
        }
        if (madeFolder != null) {
            deleteQuietly(madeFolder);
        }
    }

    /** Why nothing can go into folder, or null once it exists as a real folder. */
    private String folderRefusal(Path folder) throws ConversionException {
        if (Files.isSymbolicLink(folder)) {
            return say("%s is a symbolic link", folder);
        }
        if (Files.exists(folder, LinkOption.NOFOLLOW_LINKS)) {
            return Files.isDirectory(folder, LinkOption.NOFOLLOW_LINKS) ? null : say("%s is not a directory", folder);
        }
        try {
            Files.createDirectory(folder);
            madeFolder = folder;
            return null;
        } catch (FileAlreadyExistsException e) {
            // Another conversion made it meanwhile.
            return folderRefusal(folder);
        } catch (IOException e) {
            throw new ConversionException(say("The folder %s for the page's images cannot be made: %s", folder,
                e.getMessage()), e);
        }
    }

    /** Null once target holds image, else why its place is refused; a failure to write throws. */
    private String copy(ImageFile image, Path target) throws ConversionException {
        PageOutput.Refusal refusal = PageOutput.refusal(target, LinkOption.NOFOLLOW_LINKS);
        if (refusal != null) {
            switch (refusal) {
                case SYMBOLIC_LINK:
                    return say("a symbolic link is in its place");
                case NOT_WRITABLE:
                    return say("the file in its place cannot be written");
                default:
                    return say("something that is not a regular file is in its place");
            }
        }
        boolean existed = Files.exists(target, LinkOption.NOFOLLOW_LINKS);
        try {
            if (existed && image.sameAs(target)) {
                return null;
            }
        } catch (IOException e) {
            return say("the file in its place cannot be read: %s", e.getMessage());
        }
        try (PageOutput out = PageOutput.open(target, target, say("The image"), image.source)) {
            image.copyTo(out.stream());
            out.commit();
            if (!existed) {
                made.add(target);
            }
            return null;
        } catch (ImageFile.Refused e) {
            return image.source + " " + e.getMessage();
        } catch (IOException e) {
            throw new ConversionException(say("The image %s could not be written to %s: %s", image.source, target,
                e.getMessage()), e);
        }
    }

    private static void deleteQuietly(Path path) {
        try {
            Files.deleteIfExists(path);
        } catch (IOException e) {
            // A folder another page uses too is not empty, and stays.
        }
    }
}
