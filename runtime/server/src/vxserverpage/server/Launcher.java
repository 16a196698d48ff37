package vxserverpage.server;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.logging.Handler;
import java.util.logging.Level;
import java.util.logging.LogRecord;
import java.util.logging.Logger;
import java.util.logging.SimpleFormatter;

/**
 * The server behind {@code vxsp run}: serves a site built by vxsp (or a WAR) with an embedded
 * Tomcat on 127.0.0.1, or packages the site as a WAR. See {@link LauncherOptions} for the command
 * line.
 *
 * <p>Once the site is up, standard output gets one line, "serving URL", with the real port; vxsp
 * waits for it. A start that takes longer than the start timeout is given up. SIGTERM and SIGINT
 * stop the server: every live session is serialised and read back first (SessionCheck), its
 * summary printed on standard output and each failure on standard error. Exit code 0 after a clean
 * stop, 1 when a session failed to serialise or the server failed, 2 for bad input (a missing
 * folder, a port in use, component classes that do not compile).
 */
public final class Launcher {
    /** Keeps the logger whose level is set alive; java.util.logging holds loggers weakly. */
    private static final Logger TOMCAT_LOG = Logger.getLogger("org.apache");

    private Launcher() {
    }

    public static void main(String[] args) {
        configureLogging();
        LauncherOptions options;
        try {
            options = LauncherOptions.parse(Arrays.asList(args));
        } catch (LaunchFailure failure) {
            exit(failure);
            return;
        }
        CountDownLatch started = new CountDownLatch(1);
        Thread watchdog = new Thread(() -> {
            try {
                if (!started.await(options.startTimeoutSeconds(), TimeUnit.SECONDS)) {
                    System.err.println("vxsp-server: the server did not start within " + options.startTimeoutSeconds() + " s; giving up");
                    Runtime.getRuntime().halt(LaunchFailure.FAILURE);
                }
            } catch (InterruptedException ignored) {
                // the start is over
            }
        }, "vxsp-start-watchdog");
        watchdog.setDaemon(true);
        watchdog.start();
        try {
            if (options.packageWar() != null) {
                packageWar(options);
                System.exit(0);
            }
            serve(options);
        } catch (LaunchFailure failure) {
            exit(failure);
        }
        started.countDown();
    }

    private static void packageWar(LauncherOptions options) throws LaunchFailure {
        SiteWebapp.prepare(options.webapp(), options.runtimeJar());
        WarPackager.write(options.webapp(), options.packageWar());
        System.out.println("wrote " + options.packageWar());
    }

    private static void serve(LauncherOptions options) throws LaunchFailure {
        Path work = options.work();
        try {
            Files.createDirectories(work);
        } catch (IOException e) {
            throw LaunchFailure.badInput("cannot make the work folder " + work + ": " + e.getMessage());
        }
        if (options.servesWar()) {
            if (!Files.isRegularFile(options.webapp())) {
                throw LaunchFailure.badInput("the WAR " + options.webapp() + " does not exist");
            }
        } else {
            SiteWebapp.prepare(options.webapp(), options.runtimeJar());
        }
        Path secret = SiteSecret.ensure(work.resolve("site-secret"));
        EmbeddedDatabase database = EmbeddedDatabase.open(work, options.servesWar() ? null : options.webapp());
        EmbeddedServer server = new EmbeddedServer(options.webapp(), work, secret, options.port(), !options.servesWar());
        database.declareIn(server.context());
        int port = server.start();
        Runtime.getRuntime().addShutdownHook(new Thread(() -> stop(server), "vxsp-stop"));
        System.out.println("serving http://" + EmbeddedServer.LOOPBACK + ":" + port + "/");
        System.out.flush();
    }

    /** On SIGTERM or SIGINT: checks the sessions, stops Tomcat, and ends with the check's verdict. */
    private static void stop(EmbeddedServer server) {
        SessionCheck.Result sessions = SessionCheck.run(server.context());
        server.stop();
        System.out.println(sessions.summary());
        for (String failure : sessions.failures()) {
            System.err.println("vxsp-server: " + failure);
        }
        System.out.flush();
        System.err.flush();
        // Ends here with the verdict, rather than with the signal's status.
        Runtime.getRuntime().halt(sessions.failures().isEmpty() ? 0 : LaunchFailure.FAILURE);
    }

    private static void exit(LaunchFailure failure) {
        if (failure.exitCode() == 0) {
            System.out.println(failure.getMessage());
        } else {
            System.err.println("vxsp-server: " + failure.getMessage());
        }
        System.exit(failure.exitCode());
    }

    /**
     * Tomcat's own messages are kept to warnings and errors, one line each on standard error: a
     * page's compile error or exception shows in full in the browser, and what the server does
     * when all is well is not news.
     */
    private static void configureLogging() {
        Logger root = Logger.getLogger("");
        for (Handler handler : root.getHandlers()) {
            root.removeHandler(handler);
        }
        // A handler of our own: Tomcat gives every ConsoleHandler of the root its own formatter.
        root.addHandler(new Handler() {
            @Override
            public void publish(LogRecord record) {
                if (isLoggable(record)) {
                    System.err.print(format(record));
                }
            }

            @Override
            public void flush() {
                System.err.flush();
            }

            @Override
            public void close() {
                flush();
            }
        });
        TOMCAT_LOG.setLevel(Level.WARNING);
    }

    /** One line: the message, and the exception with its first cause, which usually names the fault. */
    private static String format(LogRecord record) {
        StringBuilder line = new StringBuilder("vxsp-server: ").append(record.getLevel().getName().toLowerCase())
                .append(": ").append(new SimpleFormatter().formatMessage(record));
        Throwable thrown = record.getThrown();
        if (thrown != null) {
            Throwable cause = thrown;
            while (cause.getCause() != null && cause.getCause() != cause) {
                cause = cause.getCause();
            }
            line.append(" (").append(thrown);
            if (cause != thrown) {
                line.append(", caused by ").append(cause);
            }
            line.append(')');
        }
        return line.append('\n').toString();
    }
}
