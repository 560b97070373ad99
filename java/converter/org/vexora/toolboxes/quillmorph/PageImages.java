package org.vexora.toolboxes.quillmorph;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.Arrays;
import java.util.regex.Pattern;

/**
 * Images of a page, for the stylesheet: an image is found beside the source
 * page and copied beside the output, since a help directory is shipped
 * without its sources. A path that stays inside the output's directory keeps
 * its place there; any other image goes to an images folder beside the
 * output, under a name no different image of that folder holds.
 */
public final class PageImages {
    private static final Pattern URI_SCHEME = Pattern.compile("^[A-Za-z][A-Za-z0-9+.-]*:");
    private static final String FOLDER = "images";

    private PageImages() {
    }

    /**
     * Called by the stylesheet for each image: the src that the page should
     * use, or the empty string when the image does not exist (then a warning
     * names it).
     */
    public static String place(String fileref, double line) {
        PageContext page = PageContext.current();
        if (URI_SCHEME.matcher(fileref).find()) {
            return fileref;
        }
        Path source;
        try {
            source = page.sourceDirectory().resolve(fileref).normalize();
        } catch (InvalidPathException e) {
            page.warnings.add((int) line, "the image " + fileref + " cannot be a file name here");
            return "";
        }
        if (!Files.isRegularFile(source)) {
            page.warnings.add((int) line, "the image " + fileref + " does not exist (looked for " + source + ")");
            return "";
        }
        try {
            Path relative = Path.of(fileref).normalize();
            if (relative.isAbsolute() || relative.startsWith("..")) {
                return url(copyIntoFolder(source, page.outputDirectory()));
            }
            copy(source, page.outputDirectory().resolve(relative));
            return url(relative.toString());
        } catch (IOException e) {
            page.warnings.add((int) line, "the image " + fileref + " could not be copied beside the page: "
                + e.getMessage());
            return "";
        }
    }

    private static String url(String relative) {
        return relative.replace('\\', '/');
    }

    /** The first of NAME, NAME-2, NAME-3 … in the folder that is free or already this image. */
    private static String copyIntoFolder(Path source, Path outputDirectory) throws IOException {
        String name = source.getFileName().toString();
        int dot = name.lastIndexOf('.');
        String stem = dot > 0 ? name.substring(0, dot) : name;
        String extension = dot > 0 ? name.substring(dot) : "";
        for (int number = 1; ; ++number) {
            String candidate = FOLDER + "/" + (number == 1 ? name : stem + "-" + number + extension);
            Path target = outputDirectory.resolve(candidate);
            if (!Files.exists(target)) {
                copy(source, target);
                return candidate;
            }
            if (sameContent(source, target)) {
                return candidate;
            }
        }
    }

    /** Writes the copy whole or not at all, and not again when it is already there. */
    private static void copy(Path source, Path target) throws IOException {
        if (Files.exists(target) && (Files.isSameFile(source, target) || sameContent(source, target))) {
            return;
        }
        Files.createDirectories(target.getParent());
        Path temporary = Files.createTempFile(target.getParent(), ".quillmorph-", ".tmp");
        try {
            Files.copy(source, temporary, StandardCopyOption.REPLACE_EXISTING);
            Files.move(temporary, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } finally {
            Files.deleteIfExists(temporary);
        }
    }

    private static boolean sameContent(Path one, Path other) throws IOException {
        return Files.size(one) == Files.size(other)
            && Arrays.equals(Files.readAllBytes(one), Files.readAllBytes(other));
    }
}
