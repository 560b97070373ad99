package org.vexora.toolboxes.quillmorph;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;

/** A conversion in a process of its own, as the command line runs it, for tests that need one. */
public final class ConverterProcess {
    private ConverterProcess() {
    }

    /** What a finished conversion printed, standard error and output together, and its exit status. */
    public record Result(int status, String said) {
    }

    /** The command that converts input into output with this JVM's Java and class path. */
    public static List<String> command(Path input, Path output) {
        return List.of(Paths.get(System.getProperty("java.home"), "bin", "java").toString(),
            "-cp", System.getProperty("java.class.path"), XMLConvert5.class.getName(),
            input.toString(), output.toString());
    }

    /** Converts input into output as the unprivileged user nobody (the caller must be root). */
    public static Result asNobody(Path input, Path output) throws IOException, InterruptedException {
        List<String> command = new ArrayList<>(List.of("setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"));
        command.addAll(command(input, output));
        Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
        String said = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        return new Result(process.waitFor(), said);
    }
}
