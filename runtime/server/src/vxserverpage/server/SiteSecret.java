package vxserverpage.server;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.SecureRandom;
import java.util.Base64;
import java.util.EnumSet;
import java.util.Set;

/**
 * The site's secret: the key with which the runtime signs the page state that the browser carries.
 * It lives in a file of its own that only its owner may read; the server hands the runtime the
 * file's path (context parameter {@link #CONTEXT_PARAMETER}), never the secret, so the secret
 * stays out of every log, listing and command line. A standalone Tomcat names the file in the same
 * parameter.
 */
final class SiteSecret {
    /** The servlet context parameter that names the secret's file. */
    static final String CONTEXT_PARAMETER = "vxserverpage.stateKeyFile";

    private static final int SECRET_BYTES = 32;
    private static final Set<PosixFilePermission> OWNER_ONLY =
            EnumSet.of(PosixFilePermission.OWNER_READ, PosixFilePermission.OWNER_WRITE);

    private SiteSecret() {
    }

    /**
     * Answers the secret file at {@code file}, creating it with 32 random bytes (Base64, one line)
     * and owner-only permissions when there is none. An existing file that others may read, or that
     * is not a regular file, is refused rather than used or changed.
     */
    static Path ensure(Path file) throws LaunchFailure {
        try {
            if (Files.exists(file, LinkOption.NOFOLLOW_LINKS)) {
                check(file);
                return file;
            }
            Files.createDirectories(file.getParent());
            byte[] secret = new byte[SECRET_BYTES];
            new SecureRandom().nextBytes(secret);
            // Written whole into a file that is owner-only from its creation, then linked into place
            // (a link, unlike a rename, never replaces a secret another start made meanwhile), so no
            // reader ever sees a short or readable secret.
            Path temporary = Files.createTempFile(file.getParent(), ".secret", ".tmp",
                    PosixFilePermissions.asFileAttribute(OWNER_ONLY));
            try {
                Files.write(temporary, (Base64.getEncoder().encodeToString(secret) + "\n")
                        .getBytes(StandardCharsets.US_ASCII));
                Files.createLink(file, temporary);
            } catch (FileAlreadyExistsException raced) {
                check(file);  // another start made it first: use theirs
            } finally {
                Files.deleteIfExists(temporary);
            }
            return file;
        } catch (IOException e) {
            throw new LaunchFailure(LaunchFailure.FAILURE, "cannot make the site secret " + file + ": " + e.getMessage(), e);
        }
    }

    private static void check(Path file) throws IOException, LaunchFailure {
        if (!Files.isRegularFile(file, LinkOption.NOFOLLOW_LINKS)) {
            throw LaunchFailure.badInput("the site secret " + file + " is not a regular file");
        }
        Set<PosixFilePermission> permissions = Files.getPosixFilePermissions(file, LinkOption.NOFOLLOW_LINKS);
        if (!OWNER_ONLY.containsAll(permissions)) {
            throw LaunchFailure.badInput("the site secret " + file + " may be read by others ("
                    + PosixFilePermissions.toString(permissions) + "); make it owner-only (chmod 600) or remove it");
        }
    }
}
