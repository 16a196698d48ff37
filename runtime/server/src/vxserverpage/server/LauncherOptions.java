package vxserverpage.server;

import java.nio.file.Path;
import java.util.List;

/**
 * The launcher's command line. Three modes:
 * <pre>
 *   --webapp DIR --work DIR --runtime-jar JAR [--port N] [--start-timeout S]   serve a built site folder
 *   --webapp FILE.war --work DIR [--port N] [--start-timeout S]                 serve a WAR as it stands
 *   --webapp DIR --work DIR --runtime-jar JAR --package OUT.war                 make a WAR of a site folder
 * </pre>
 */
record LauncherOptions(Path webapp, Path work, Path runtimeJar, int port, int startTimeoutSeconds, Path packageWar) {

    static final String USAGE = String.join("\n",
            "usage: vxsp-server --webapp DIR|FILE.war --work DIR [--runtime-jar JAR] [--port N]",
            "                   [--start-timeout SECONDS] [--package OUT.war]",
            "  --webapp        a site folder built by vxsp (its pages, static files and WEB-INF/src),",
            "                  or a WAR to serve as it stands",
            "  --work          the run's own folder: Tomcat's files, the JSP work folder, the site secret",
            "  --runtime-jar   the runtime library, put into the site's WEB-INF/lib (site folders only)",
            "  --port          the port on 127.0.0.1 (default 8080; 0 for a free one)",
            "  --start-timeout seconds the start may take before it is given up (default 120)",
            "  --package       write the prepared site folder as a WAR instead of serving it");

    boolean servesWar() {
        return webapp.getFileName().toString().endsWith(".war") && packageWar == null;
    }

    static LauncherOptions parse(List<String> args) throws LaunchFailure {
        Path webapp = null;
        Path work = null;
        Path runtimeJar = null;
        Path packageWar = null;
        int port = 8080;
        int startTimeout = 120;
        for (int i = 0; i < args.size(); i++) {
            String option = args.get(i);
            if (option.equals("--help")) {
                throw new LaunchFailure(0, USAGE);
            }
            if (i + 1 >= args.size()) {
                throw LaunchFailure.badInput("option " + option + " needs a value\n" + USAGE);
            }
            String value = args.get(++i);
            switch (option) {
                case "--webapp" -> webapp = Path.of(value);
                case "--work" -> work = Path.of(value);
                case "--runtime-jar" -> runtimeJar = Path.of(value);
                case "--package" -> packageWar = Path.of(value);
                case "--port" -> port = number(option, value, 0, 65535);
                case "--start-timeout" -> startTimeout = number(option, value, 1, 3600);
                default -> throw LaunchFailure.badInput("unknown option " + option + "\n" + USAGE);
            }
        }
        if (webapp == null || work == null) {
            throw LaunchFailure.badInput("--webapp and --work are required\n" + USAGE);
        }
        LauncherOptions options = new LauncherOptions(webapp, work, runtimeJar, port, startTimeout, packageWar);
        if (!options.servesWar() && runtimeJar == null) {
            throw LaunchFailure.badInput("a site folder needs --runtime-jar\n" + USAGE);
        }
        return options;
    }

    private static int number(String option, String value, int min, int max) throws LaunchFailure {
        try {
            int n = Integer.parseInt(value);
            if (n >= min && n <= max) {
                return n;
            }
        } catch (NumberFormatException e) {
            // reported below
        }
        throw LaunchFailure.badInput(option + " takes a number from " + min + " to " + max + ", not '" + value + "'");
    }
}
