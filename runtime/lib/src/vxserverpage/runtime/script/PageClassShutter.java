package vxserverpage.runtime.script;

import jakarta.servlet.ServletContext;
import java.net.URL;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.Predicate;
import org.mozilla.javascript.ClassShutter;

/**
 * The Java classes a page's scripts may see, by name (Rhino asks before a script names a class
 * or touches an object of it). A page gets what server pages are written with and no more: texts,
 * numbers, dates and collections of the JDK, the runtime's page objects ({@code VX...}), and the
 * site's own classes (its components, from {@code WEB-INF/classes} and the site's jars). Nothing
 * else of the JDK, the container or the runtime: no {@code java.lang.System}, {@code Runtime},
 * {@code Class}, reflection, files, threads or class loaders, and no way to the page state's key.
 */
final class PageClassShutter implements ClassShutter {
    private static final Set<String> JDK_CLASSES = Set.of(
            "java.lang.Object", "java.lang.String", "java.lang.StringBuilder", "java.lang.StringBuffer",
            "java.lang.Boolean", "java.lang.Character", "java.lang.Byte", "java.lang.Short", "java.lang.Integer",
            "java.lang.Long", "java.lang.Float", "java.lang.Double", "java.lang.Number", "java.lang.Math",
            "java.math.BigDecimal", "java.math.BigInteger", "java.math.RoundingMode", "java.math.MathContext",
            "java.text.SimpleDateFormat", "java.text.DecimalFormat", "java.text.NumberFormat", "java.text.DateFormat",
            "java.text.MessageFormat", "java.text.DecimalFormatSymbols",
            "java.util.Date", "java.util.Calendar", "java.util.GregorianCalendar", "java.util.TimeZone",
            "java.util.Locale", "java.util.UUID", "java.util.Objects", "java.util.Optional", "java.util.StringJoiner",
            "java.util.Arrays", "java.util.Collections", "java.util.List", "java.util.Map", "java.util.Set",
            "java.util.Collection", "java.util.Iterator", "java.util.ArrayList", "java.util.LinkedList",
            "java.util.HashMap", "java.util.LinkedHashMap", "java.util.TreeMap", "java.util.HashSet",
            "java.util.LinkedHashSet", "java.util.TreeSet");
    /** Packages of immutable values only. */
    private static final Set<String> JDK_PACKAGES = Set.of("java.time", "java.time.format", "java.time.temporal");
    private static final String PAGE_OBJECTS = "vxserverpage.runtime.VX";

    private final Predicate<String> siteClass;
    private final Map<String, Boolean> decided = new ConcurrentHashMap<>();

    /** @param siteClass whether a class of that name is one of the site's own */
    PageClassShutter(Predicate<String> siteClass) {
        this.siteClass = siteClass;
    }

    /**
     * The site's own classes in a web application: those its class loader finds in
     * {@code WEB-INF/classes} or in a jar of {@code WEB-INF/lib} other than the runtime's own.
     */
    static Predicate<String> siteClassesOf(ServletContext context) {
        ClassLoader loader = context.getClassLoader();
        URL runtime = PageClassShutter.class.getProtectionDomain().getCodeSource().getLocation();
        String runtimeEntries = "jar:" + runtime + "!/";
        return className -> {
            URL found = loader.getResource(className.replace('.', '/') + ".class");
            if (found == null) return false;
            String where = found.toString();
            return where.contains("/WEB-INF/classes/") || (where.contains("/WEB-INF/lib/") && !where.startsWith(runtimeEntries));
        };
    }

    @Override
    public boolean visibleToScripts(String className) {
        return decided.computeIfAbsent(className, this::decide);
    }

    private boolean decide(String className) {
        String outer = className.contains("$") ? className.substring(0, className.indexOf('$')) : className;
        if (JDK_CLASSES.contains(outer)) return true;
        int dot = className.lastIndexOf('.');
        if (dot > 0 && JDK_PACKAGES.contains(className.substring(0, dot))) return true;
        if (className.startsWith(PAGE_OBJECTS) && className.indexOf('.', PAGE_OBJECTS.length()) < 0) return true;
        if (className.startsWith("java.") || className.startsWith("javax.") || className.startsWith("jakarta.")
                || className.startsWith("jdk.") || className.startsWith("sun.") || className.startsWith("com.sun.")
                || className.startsWith("org.mozilla.") || className.startsWith("org.apache.")
                || className.startsWith("vxserverpage.")) {
            return false;
        }
        return siteClass.test(className);
    }
}
