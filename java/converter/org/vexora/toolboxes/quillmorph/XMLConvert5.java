package org.vexora.toolboxes.quillmorph;

import java.io.File;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.Paths;

import org.vexora.toolboxes.quillmorph.core.ConversionException;
import org.vexora.toolboxes.quillmorph.core.MessageText;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * The interpreter's converter class: converts one DocBook 5 help page (a
 * refentry) into a standalone HTML page. The interpreter makes a new
 * object for every conversion; each delegates to the one standard
 * {@link Converter}, which keeps what is worth keeping.
 */
public class XMLConvert5 {
    /** Converts one page from the command line: java ... XMLConvert5 INPUT OUTPUT. */
    public static void main(String[] arguments) {
        if (arguments.length != 2) {
            System.err.println("usage: XMLConvert5 INPUT OUTPUT");
            System.exit(2);
        }
        try {
            new XMLConvert5().process(arguments[0], arguments[1]);
        } catch (ConversionException e) {
            System.err.println(e.getMessage() + ".");
            System.exit(1);
        }
    }

    /** Converts the page inputPath into outputPath, or every page of the folder inputPath into the folder outputPath. */
    public void process(String inputPath, String outputPath) throws ConversionException {
        Path input = platformPath(inputPath);
        // An empty path would name the current folder; the page's checks say it is empty.
        if (!input.toString().isEmpty() && Files.isDirectory(input)) {
            Converter.standard().convertFolder(input, platformPath(outputPath));
        } else {
            Converter.standard().convert(input, platformPath(outputPath));
        }
    }

    /** The bridge hands over Windows paths; here a backslash is a separator. */
    private static Path platformPath(String path) throws ConversionException {
        String platform = File.separatorChar == '/' ? path.replace('\\', '/') : path;
        try {
            return Paths.get(platform);
        } catch (InvalidPathException e) {
            // The JVM encodes file names in the character set of the locale it started in.
            boolean ascii = platform.chars().allMatch(character -> character < 0x80);
            String reason = MessageText.withoutFullStop(e.getReason());
            throw new ConversionException(ascii ? say("The path %s cannot be a file name here (%s)", platform, reason)
                : say("The path %s cannot be a file name here (%s); non-ASCII names need a UTF-8 locale", platform,
                    reason), e);
        }
    }
}
