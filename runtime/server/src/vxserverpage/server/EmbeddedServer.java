package vxserverpage.server;

import java.io.IOException;
import java.net.BindException;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.ServerSocket;
import java.nio.file.Files;
import java.nio.file.Path;
import org.apache.catalina.Container;
import org.apache.catalina.Context;
import org.apache.catalina.Lifecycle;
import org.apache.catalina.LifecycleException;
import org.apache.catalina.LifecycleState;
import org.apache.catalina.Wrapper;
import org.apache.catalina.connector.Connector;
import org.apache.catalina.core.StandardContext;
import org.apache.catalina.session.StandardManager;
import org.apache.catalina.startup.Tomcat;
import org.apache.tomcat.util.scan.StandardJarScanner;

/**
 * One Tomcat serving one site as the root web application on the loopback address: JSP pages
 * through Jasper, with the site's secret named in the context parameter the runtime reads.
 *
 * <p>Servlets beyond Tomcat's own (its default servlet for static files and Jasper's for *.jsp)
 * come from the site itself, through the web.xml or web fragments of the jars in WEB-INF/lib, so
 * a site served here and one deployed as a WAR into a standalone Tomcat get the same servlets; a
 * page servlet of the runtime (server JavaScript pages, *.zhtml) belongs there, not here.
 */
final class EmbeddedServer {
    static final String LOOPBACK = "127.0.0.1";

    private final Tomcat tomcat = new Tomcat();
    private final Connector connector = new Connector("HTTP/1.1");
    private final Context context;

    /**
     * Sets up the server; nothing listens yet. {@code developing} is true for a site folder under
     * development: pages changed on disk are compiled again on their next request.
     */
    EmbeddedServer(Path docBase, Path work, Path secretFile, int port, boolean developing) throws LaunchFailure {
        Path base = work.resolve("tomcat");
        try {
            Files.createDirectories(base.resolve("webapps"));
        } catch (IOException e) {
            throw new LaunchFailure(LaunchFailure.FAILURE, "cannot make " + base + ": " + e.getMessage(), e);
        }
        tomcat.setBaseDir(base.toString());
        tomcat.setHostname(LOOPBACK);
        connector.setPort(port);
        connector.setProperty("address", LOOPBACK);
        tomcat.setConnector(connector);
        // JNDI, for the site's data sources (java:comp/env/jdbc/...).
        tomcat.enableNaming();

        context = tomcat.addWebapp(tomcat.getHost(), "", docBase.toAbsolutePath().toString());
        StandardContext standard = (StandardContext) context;
        standard.setWorkDir(work.resolve("jsp").toAbsolutePath().toString());
        // Sessions live in memory for one run; a run's stop checks that each would serialise instead.
        StandardManager manager = new StandardManager();
        manager.setPathname("");
        context.setManager(manager);
        // Only the site's own jars are scanned for TLDs and web fragments, as in a standalone Tomcat.
        StandardJarScanner scanner = new StandardJarScanner();
        scanner.setScanClassPath(false);
        scanner.setScanManifest(false);
        context.setJarScanner(scanner);
        context.addParameter(SiteSecret.CONTEXT_PARAMETER, secretFile.toAbsolutePath().toString());
        if (developing) {
            // Tomcat's default web.xml settings are made at BEFORE_START (by the listener addWebapp
            // added first); Jasper's are adjusted right after them.
            context.addLifecycleListener(event -> {
                if (Lifecycle.BEFORE_START_EVENT.equals(event.getType())) {
                    configureJasperForDevelopment(context);
                }
            });
        }
    }

    /**
     * A page rebuilt on disk is compiled again on its next request. Where the server can reach
     * Jasper's pages, ChangedPageCheck looks at the requested page's file before each request
     * (without a lock) and has Jasper check the page only when the file changed, or every
     * {@value ChangedPageCheck#INTERVAL_SECONDS} seconds for what the page includes; else Jasper
     * checks every page's files on every request, under the page's lock.
     */
    private static void configureJasperForDevelopment(Context context) {
        Container jsp = context.findChild("jsp");
        if (jsp instanceof Wrapper wrapper) {
            boolean checked = ChangedPageCheck.available();
            wrapper.addInitParameter("development", "true");
            wrapper.addInitParameter("modificationTestInterval", checked ? Integer.toString(ChangedPageCheck.INTERVAL_SECONDS) : "0");
            // A page that does not compile is compiled again on its next request, so it keeps
            // answering with its compile error (within the interval it would have no class to run).
            wrapper.addInitParameter("recompileOnFail", "true");
            wrapper.addInitParameter("compilerSourceVM", "17");
            wrapper.addInitParameter("compilerTargetVM", "17");
            if (checked) context.getPipeline().addValve(new ChangedPageCheck(wrapper));
        }
    }

    /** Starts listening and starts the site; answers the port it listens on. */
    int start() throws LaunchFailure {
        int port = connector.getPort();
        if (port != 0) {
            checkPortFree(port);
        }
        try {
            tomcat.start();
        } catch (LifecycleException e) {
            throw new LaunchFailure(LaunchFailure.FAILURE, "the server did not start: " + e.getMessage(), e);
        }
        if (connector.getState() != LifecycleState.STARTED || connector.getLocalPort() <= 0) {
            throw LaunchFailure.badInput("port " + port + " on " + LOOPBACK + " is in use; choose another, or 0 for a free one");
        }
        if (context.getState() != LifecycleState.STARTED) {
            throw new LaunchFailure(LaunchFailure.FAILURE, "the site did not start (see the messages above)");
        }
        return connector.getLocalPort();
    }

    Context context() {
        return context;
    }

    void stop() {
        try {
            tomcat.stop();
            tomcat.destroy();
        } catch (LifecycleException e) {
            System.err.println("vxsp-server: stopping: " + e.getMessage());
        }
    }

    /** A clear message for a port in use, rather than Tomcat's stack trace. */
    private static void checkPortFree(int port) throws LaunchFailure {
        try (ServerSocket probe = new ServerSocket()) {
            probe.setReuseAddress(true);
            probe.bind(new InetSocketAddress(InetAddress.getByName(LOOPBACK), port));
        } catch (BindException e) {
            throw LaunchFailure.badInput("port " + port + " on " + LOOPBACK + " is in use; choose another, or 0 for a free one");
        } catch (IOException e) {
            throw new LaunchFailure(LaunchFailure.FAILURE, "cannot listen on port " + port + ": " + e.getMessage(), e);
        }
    }
}
