package org.vexora.toolboxes.quillmorph.snapshot;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.fail;

import com.esotericsoftware.kryo.io.Output;

import java.nio.file.Path;
import java.util.Date;
import java.util.List;

import org.junit.Rule;
import org.vexora.toolboxes.quillmorph.core.Settings;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * Snapshots with a valid header and key whose payload holds what a snapshot
 * of ours never does: each is refused before anything in it runs.
 */
public class SnapshotTrustTest {
    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private String refusal(Path snapshot) {
        try {
            StylesheetSnapshot.read(snapshot, Settings.system().docbook);
            fail("the snapshot " + snapshot + " was read");
            return null;
        } catch (SnapshotRefused e) {
            assertFalse("a trusted file is refused quietly", e.untrusted);
            return e.getMessage();
        }
    }

    @Test
    public void aClassNamedInThePayloadIsNeverLookedUp() throws Exception {
        Path snapshot = folder.getRoot().toPath().resolve("named.snapshot");
        Output output = new Output(1024, -1);
        SnapshotKryo.recording().writeClassAndObject(output, new Date());
        SnapshotFile.write(snapshot, SnapshotKey.of(List.of(), Settings.system().docbook), List.of(), output.toBytes(),
            List.of("java.util.ArrayList"));
        assertEquals("it could not be read (com.esotericsoftware.kryo.KryoException: "
            + "the snapshot names a class that is not on its list)", refusal(snapshot));
    }

    @Test
    public void aGadgetInTheSerializedSlotDoesNotRun() throws Exception {
        Path snapshot = folder.getRoot().toPath().resolve("gadget.snapshot");
        SnapshotGraph.write(snapshot, new SnapshotGadget(), List.of(), Settings.system().docbook);
        String refused = refusal(snapshot);
        assertFalse("the gadget's readObject ran", SnapshotGadget.ran);
        assertEquals("it could not be read (java.lang.IllegalStateException: java.io.InvalidClassException: "
            + "filter status: REJECTED)", refused);
    }
}
