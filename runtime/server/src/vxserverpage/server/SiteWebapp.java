package vxserverpage.server;

import java.io.File;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;

/**
 * Makes a site folder built by vxsp a complete web application: the runtime library in
 * WEB-INF/lib (where a standalone Tomcat finds it too) and the component classes, the Java sources
 * of WEB-INF/src, compiled into WEB-INF/classes.
 */
final class SiteWebapp {
    /** The runtime library's name inside WEB-INF/lib. */
    static final String RUNTIME_JAR_NAME = "vxsp-runtime.jar";

    private SiteWebapp() {
    }

    static void prepare(Path webapp, Path runtimeJar) throws LaunchFailure {
        if (!Files.isDirectory(webapp)) {
            throw LaunchFailure.badInput("the site folder " + webapp + " does not exist");
        }
        if (!Files.isRegularFile(runtimeJar)) {
            throw LaunchFailure.badInput("the runtime library " + runtimeJar + " does not exist (build the project first)");
        }
        Path lib = webapp.resolve("WEB-INF/lib");
        try {
            Files.createDirectories(lib);
            Files.copy(runtimeJar, lib.resolve(RUNTIME_JAR_NAME), StandardCopyOption.REPLACE_EXISTING);
        } catch (IOException e) {
            throw new LaunchFailure(LaunchFailure.FAILURE, "cannot put the runtime library into " + lib + ": " + e.getMessage(), e);
        }
        ComponentCompiler.compile(webapp.resolve("WEB-INF/src"), webapp.resolve("WEB-INF/classes"), compileClassPath(lib));
    }

    /** The jars of WEB-INF/lib, and the server's own (the servlet API), as the classes see them at run time. */
    private static List<Path> compileClassPath(Path lib) throws LaunchFailure {
        List<Path> jars = new ArrayList<>();
        try (Stream<Path> files = Files.list(lib)) {
            files.filter(p -> p.toString().endsWith(".jar")).sorted().forEach(jars::add);
        } catch (IOException | UncheckedIOException e) {
            throw new LaunchFailure(LaunchFailure.FAILURE, "cannot read " + lib + ": " + e.getMessage(), e);
        }
        for (String entry : System.getProperty("java.class.path").split(File.pathSeparator)) {
            if (!entry.isEmpty()) {
                jars.add(Path.of(entry));
            }
        }
        return jars;
    }
}
