package org.vexora.toolboxes.quillmorph.page;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertThrows;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.nio.file.Files;
import java.nio.file.Path;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** An image as it is read for the page and then copied: what it holds is checked at both ends. */
public class ImageFileTest {
    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void anImageReplacedBetweenTheTransformationAndTheCopyIsNotCopied() throws Exception {
        Path file = Files.write(folder.getRoot().toPath().resolve("a.png"), PageImagesTest.png(0x112233));
        ImageFile read = ImageFile.read(file, 4096);
        Files.write(file, PageImagesTest.png(0x445566));
        ImageFile.Refused refused = assertThrows(ImageFile.Refused.class, () -> read.copyTo(new ByteArrayOutputStream()));
        assertEquals("changed while the page was converted", refused.getMessage());
    }

    @Test
    public void aStreamOneBytePastTheLimitIsRefusedAsItIsRead() throws Exception {
        try (ImageFile.CountedStream in = new ImageFile.CountedStream(new ByteArrayInputStream(new byte[4097]), 4096)) {
            assertThrows(ImageFile.TooLarge.class, in::drain);
        }
        try (ImageFile.CountedStream in = new ImageFile.CountedStream(new ByteArrayInputStream(new byte[4096]), 4096)) {
            in.drain();
        }
    }
}
