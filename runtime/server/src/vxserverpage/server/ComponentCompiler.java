package vxserverpage.server;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import javax.tools.Diagnostic;
import javax.tools.DiagnosticCollector;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

/**
 * Compiles a site's component classes, the Java sources under WEB-INF/src, into WEB-INF/classes
 * with the JDK's compiler, against the runtime and the jars of WEB-INF/lib, before the site starts.
 * Errors are reported as compilers do, "FILE:LINE:COLUMN: error: MESSAGE", and stop the start.
 */
final class ComponentCompiler {
    private ComponentCompiler() {
    }

    /**
     * Compiles every .java file under {@code sources} into {@code classes}; answers the number of
     * sources (0 when the folder is missing). {@code classPath} holds the jars the sources may use.
     */
    static int compile(Path sources, Path classes, List<Path> classPath) throws LaunchFailure {
        if (!Files.isDirectory(sources)) {
            return 0;
        }
        List<Path> files;
        try (Stream<Path> walk = Files.walk(sources)) {
            files = walk.filter(p -> p.toString().endsWith(".java") && Files.isRegularFile(p)).sorted().toList();
        } catch (IOException | UncheckedIOException e) {
            throw new LaunchFailure(LaunchFailure.FAILURE, "cannot read the component sources in " + sources + ": " + e.getMessage(), e);
        }
        if (files.isEmpty()) {
            return 0;
        }
        JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        if (compiler == null) {
            throw LaunchFailure.badInput("the component classes in " + sources
                    + " need a JDK's compiler, and this Java has none (install a JDK, e.g. openjdk-17-jdk-headless)");
        }
        DiagnosticCollector<JavaFileObject> diagnostics = new DiagnosticCollector<>();
        boolean compiled;
        try (StandardJavaFileManager fileManager = compiler.getStandardFileManager(diagnostics, Locale.ROOT, null)) {
            Files.createDirectories(classes);
            List<String> options = new ArrayList<>(List.of("-d", classes.toString(), "-encoding", "UTF-8",
                    "-sourcepath", sources.toString(), "-nowarn", "-proc:none"));
            if (!classPath.isEmpty()) {
                options.add("-classpath");
                options.add(classPath.stream().map(Path::toString).collect(Collectors.joining(java.io.File.pathSeparator)));
            }
            compiled = compiler.getTask(null, fileManager, diagnostics, options, null,
                    fileManager.getJavaFileObjectsFromPaths(files)).call();
        } catch (IOException e) {
            throw new LaunchFailure(LaunchFailure.FAILURE, "cannot compile the component classes: " + e.getMessage(), e);
        }
        if (!compiled) {
            StringBuilder report = new StringBuilder("the component classes in " + sources + " do not compile:");
            for (Diagnostic<? extends JavaFileObject> d : diagnostics.getDiagnostics()) {
                if (d.getKind() != Diagnostic.Kind.ERROR) {
                    continue;
                }
                report.append('\n');
                if (d.getSource() != null) {
                    report.append(d.getSource().getName()).append(':').append(d.getLineNumber()).append(':')
                            .append(d.getColumnNumber()).append(": ");
                }
                report.append("error: ").append(d.getMessage(Locale.ROOT));
            }
            throw LaunchFailure.badInput(report.toString());
        }
        return files.size();
    }
}
