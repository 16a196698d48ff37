package vxserverpage.server;

import java.io.IOException;
import java.io.OutputStream;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.FileTime;
import java.util.List;
import java.util.jar.Attributes;
import java.util.jar.JarEntry;
import java.util.jar.JarOutputStream;
import java.util.jar.Manifest;
import java.util.stream.Stream;

/**
 * Writes a prepared site folder (built pages, static files, the runtime in WEB-INF/lib and the
 * compiled component classes) as a WAR that any Tomcat 10 deploys as it stands. The component
 * sources (WEB-INF/src) stay out. The WAR is written whole or not at all.
 */
final class WarPackager {
    private WarPackager() {
    }

    static void write(Path webapp, Path war) throws LaunchFailure {
        Path folder = war.toAbsolutePath().getParent();
        Path temporary = null;
        try {
            Files.createDirectories(folder);
            temporary = Files.createTempFile(folder, "." + war.getFileName(), ".tmp");
            Manifest manifest = new Manifest();
            manifest.getMainAttributes().put(Attributes.Name.MANIFEST_VERSION, "1.0");
            manifest.getMainAttributes().putValue("Created-By", "vxsp");
            List<Path> files;
            try (Stream<Path> walk = Files.walk(webapp)) {
                files = walk.filter(Files::isRegularFile).filter(p -> !isComponentSource(webapp.relativize(p)))
                        .sorted().toList();
            }
            try (OutputStream file = Files.newOutputStream(temporary); JarOutputStream jar = new JarOutputStream(file, manifest)) {
                for (Path path : files) {
                    String name = webapp.relativize(path).toString().replace(java.io.File.separatorChar, '/');
                    if (name.equals("META-INF/MANIFEST.MF")) {
                        continue;
                    }
                    JarEntry entry = new JarEntry(name);
                    entry.setLastModifiedTime(FileTime.from(Files.getLastModifiedTime(path).toInstant()));
                    jar.putNextEntry(entry);
                    Files.copy(path, jar);
                    jar.closeEntry();
                }
            }
            Files.move(temporary, war, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            temporary = null;
        } catch (IOException | UncheckedIOException e) {
            throw LaunchFailure.badInput("cannot write the WAR " + war + ": " + e.getMessage());
        } finally {
            if (temporary != null) {
                try {
                    Files.deleteIfExists(temporary);
                } catch (IOException ignored) {
                    // the temporary file's name says what it was
                }
            }
        }
    }

    private static boolean isComponentSource(Path relative) {
        return relative.getNameCount() >= 2 && relative.getName(0).toString().equals("WEB-INF")
                && relative.getName(1).toString().equals("src");
    }
}
