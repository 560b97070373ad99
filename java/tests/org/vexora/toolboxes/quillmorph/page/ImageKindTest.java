package org.vexora.toolboxes.quillmorph.page;

import static org.junit.Assert.assertEquals;

import java.io.ByteArrayInputStream;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.Collection;
import java.util.List;

import org.junit.Test;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;

/** Each kind of image told by its first bytes, and the near misses that are none. */
@RunWith(Parameterized.class)
public class ImageKindTest {
    private static final String NONE = "is not an image a browser shows (PNG, JPEG, GIF, WebP, AVIF, BMP, ICO or SVG)";

    @Parameterized.Parameters(name = "{0}")
    public static Collection<Object[]> rows() {
        return List.of(
            row("PNG", "png", 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D),
            row("a PNG signature cut short", NONE, 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A),
            row("JPEG", "jpg", 0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'),
            row("GIF87a", "gif", 'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0),
            row("GIF89a", "gif", 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0),
            row("a GIF of another version", NONE, 'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0),
            row("WebP", "webp", 'R', 'I', 'F', 'F', 0x24, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' '),
            row("a RIFF file that is not WebP", NONE, 'R', 'I', 'F', 'F', 0x24, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't'),
            row("AVIF", "avif", 0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'a', 'v', 'i', 'f', 0, 0, 0, 0),
            row("an AVIF sequence", "avif", 0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'a', 'v', 'i', 's', 0, 0, 0, 0),
            row("an MP4 box that is not AVIF", NONE, 0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm', 0, 0, 0, 0),
            row("BMP", "bmp", padded(26, 'B', 'M')),
            row("a BMP header cut short", NONE, padded(20, 'B', 'M')),
            row("ICO", "ico", padded(22, 0, 0, 1, 0, 1, 0)),
            row("an ICO header cut short", NONE, padded(10, 0, 0, 1, 0, 1, 0)),
            text("SVG", "svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"),
            text("SVG after a byte order mark and blanks", "svg", "\uFEFF \n<svg xmlns=\"http://www.w3.org/2000/svg\"/>"),
            text("an svg root outside the SVG namespace", "is not an image a browser shows: its root element is not svg "
                + "in the SVG namespace", "<svg><rect/></svg>"),
            text("plain text", NONE, "just text\n"));
    }

    private static Object[] row(String name, String expected, int... bytes) {
        byte[] content = new byte[bytes.length];
        for (int index = 0; index < bytes.length; ++index) {
            content[index] = (byte) bytes[index];
        }
        return new Object[] {name, content, expected};
    }

    private static Object[] text(String name, String expected, String content) {
        return new Object[] {name, content.getBytes(StandardCharsets.UTF_8), expected};
    }

    /** The bytes, then zeros up to length. */
    private static int[] padded(int length, int... start) {
        return Arrays.copyOf(start, length);
    }

    @Parameterized.Parameter(0)
    public String name;
    @Parameterized.Parameter(1)
    public byte[] content;
    @Parameterized.Parameter(2)
    public String expected;

    @Test
    public void theFirstBytesTellTheKind() throws Exception {
        String found;
        try {
            found = ImageKind.of(new ByteArrayInputStream(content)).extension;
        } catch (ImageFile.Refused e) {
            found = e.getMessage();
        }
        assertEquals(expected, found);
    }
}
