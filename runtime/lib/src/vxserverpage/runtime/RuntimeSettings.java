package vxserverpage.runtime;

import jakarta.servlet.ServletContext;
import java.io.IOException;
import java.lang.reflect.InvocationTargetException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * What the runtime takes from the web application, read once per application from its servlet
 * context init parameters (web.xml's {@code <context-param>}, or the launcher's context) and kept
 * as a context attribute:
 * <ul>
 * <li>{@value #STATE_KEY_PARAMETER}: the key that signs page state, as text of at least 32
 * bytes; or {@value #STATE_KEY_FILE_PARAMETER}: the path of a file whose bytes are the key.
 * With neither, a random key is made when the application starts (states then verify until it
 * stops, and only on this server).</li>
 * <li>{@value #COMPONENT_RESOLVER_PARAMETER}: the class of the {@link ComponentResolver} (public,
 * with a public constructor without arguments); default {@link ClassComponentResolver}.</li>
 * </ul>
 * The data sources of Tabula objects are the container's ({@link JndiDataSourceResolver}).
 */
public final class RuntimeSettings {
    public static final String STATE_KEY_PARAMETER = "vxserverpage.stateKey";
    public static final String STATE_KEY_FILE_PARAMETER = "vxserverpage.stateKeyFile";
    public static final String COMPONENT_RESOLVER_PARAMETER = "vxserverpage.componentResolver";
    private static final String ATTRIBUTE = RuntimeSettings.class.getName();

    private final PageStateSigner stateSigner;
    private final ComponentResolver componentResolver;
    private final ExpressionEvaluator expressionEvaluator;
    private final DataSourceResolver dataSources;

    /** Settings whose Tabula objects take the container's data sources. */
    public RuntimeSettings(PageStateSigner stateSigner, ComponentResolver componentResolver,
            ExpressionEvaluator expressionEvaluator) {
        this(stateSigner, componentResolver, expressionEvaluator, new JndiDataSourceResolver());
    }

    public RuntimeSettings(PageStateSigner stateSigner, ComponentResolver componentResolver,
            ExpressionEvaluator expressionEvaluator, DataSourceResolver dataSources) {
        this.stateSigner = stateSigner;
        this.componentResolver = componentResolver;
        this.expressionEvaluator = expressionEvaluator;
        this.dataSources = dataSources;
    }

    public PageStateSigner stateSigner() {
        return stateSigner;
    }

    public ComponentResolver componentResolver() {
        return componentResolver;
    }

    public ExpressionEvaluator expressionEvaluator() {
        return expressionEvaluator;
    }

    public DataSourceResolver dataSources() {
        return dataSources;
    }

    /**
     * The application's settings, read on first use.
     *
     * @throws IllegalStateException when a setting is wrong (a key too short, an unreadable key
     *     file, a resolver class that cannot be made); the message names the setting, never the key
     */
    public static RuntimeSettings of(ServletContext context) {
        Object kept = context.getAttribute(ATTRIBUTE);
        if (kept instanceof RuntimeSettings settings) return settings;
        synchronized (RuntimeSettings.class) {
            kept = context.getAttribute(ATTRIBUTE);
            if (kept instanceof RuntimeSettings settings) return settings;
            RuntimeSettings settings = new RuntimeSettings(stateSigner(context), componentResolver(context),
                    new ElExpressionEvaluator());
            context.setAttribute(ATTRIBUTE, settings);
            return settings;
        }
    }

    private static PageStateSigner stateSigner(ServletContext context) {
        String key = context.getInitParameter(STATE_KEY_PARAMETER);
        String keyFile = context.getInitParameter(STATE_KEY_FILE_PARAMETER);
        try {
            if (key != null && !key.isEmpty()) return new PageStateSigner(key.getBytes(StandardCharsets.UTF_8));
            if (keyFile != null && !keyFile.isEmpty()) return new PageStateSigner(Files.readAllBytes(Path.of(keyFile)));
        } catch (IllegalArgumentException e) {
            throw new IllegalStateException("the setting " + (key != null && !key.isEmpty() ? STATE_KEY_PARAMETER
                    : STATE_KEY_FILE_PARAMETER) + " is unusable: " + e.getMessage());
        } catch (IOException e) {
            throw new IllegalStateException("the page state key file of the setting " + STATE_KEY_FILE_PARAMETER
                    + " cannot be read: " + e);
        }
        context.log("VXServerPage runtime: neither " + STATE_KEY_PARAMETER + " nor " + STATE_KEY_FILE_PARAMETER
                + " is set; page state is signed with a random key that lasts until the application stops");
        return PageStateSigner.withRandomKey();
    }

    private static ComponentResolver componentResolver(ServletContext context) {
        String className = context.getInitParameter(COMPONENT_RESOLVER_PARAMETER);
        if (className == null || className.isEmpty()) return new ClassComponentResolver();
        try {
            ClassLoader loader = Thread.currentThread().getContextClassLoader();
            Class<?> type = Class.forName(className, true, loader != null ? loader : RuntimeSettings.class.getClassLoader());
            return (ComponentResolver) type.getConstructor().newInstance();
        } catch (ReflectiveOperationException | ClassCastException | LinkageError e) {
            Throwable cause = e instanceof InvocationTargetException ? e.getCause() : e;
            throw new IllegalStateException("the component resolver " + className + " of the setting "
                    + COMPONENT_RESOLVER_PARAMETER + " cannot be made: " + cause);
        }
    }
}
