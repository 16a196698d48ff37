package vxserverpage.runtime;

import java.lang.reflect.Constructor;
import java.lang.reflect.Modifier;
import java.util.Optional;
import java.util.ServiceLoader;

/**
 * The default component resolver: the component's path names a Java class on the web
 * application's class path ("Orders/CustomerAccount" is the class Orders.CustomerAccount).
 * A concrete class is made with its public no-argument constructor; an interface is made
 * through the implementation that {@link ServiceLoader} finds for it (a file
 * META-INF/services/Orders.CustomerAccount naming the class). A component that implements
 * {@link ComponentLogin} is then given the credentials the page evaluated.
 */
public final class ClassComponentResolver implements ComponentResolver {
    @Override
    public Object resolve(ComponentRequest request) throws ComponentException {
        String className = request.componentPath().replace('/', '.');
        if (className.isEmpty()) throw new ComponentException("the component object names no component");
        ClassLoader loader = classLoader();
        Class<?> type;
        try {
            type = Class.forName(className, false, loader);
        } catch (ClassNotFoundException | LinkageError e) {
            throw new ComponentException("no class " + className + " on the web application's class path", e);
        }
        Object component = type.isInterface() ? implementationOf(type, loader) : newInstance(type);
        if (component instanceof ComponentLogin login) login.login(request.userId(), request.password());
        return component;
    }

    private static Object implementationOf(Class<?> type, ClassLoader loader) throws ComponentException {
        Optional<?> found;
        try {
            found = ServiceLoader.load(type, loader).findFirst();
        } catch (java.util.ServiceConfigurationError e) {
            throw new ComponentException("the implementation of " + type.getName() + " could not be made", e);
        }
        return found.orElseThrow(() -> new ComponentException("no implementation of the interface " + type.getName()
                + " is registered (META-INF/services/" + type.getName() + ")"));
    }

    private static Object newInstance(Class<?> type) throws ComponentException {
        if (Modifier.isAbstract(type.getModifiers())) {
            throw new ComponentException("the class " + type.getName() + " is abstract");
        }
        try {
            Constructor<?> constructor = type.getConstructor();
            return constructor.newInstance();
        } catch (NoSuchMethodException e) {
            throw new ComponentException("the class " + type.getName() + " has no public constructor without arguments", e);
        } catch (ReflectiveOperationException | RuntimeException e) {
            Throwable cause = e.getCause() != null ? e.getCause() : e;
            throw new ComponentException("the class " + type.getName() + " could not be made: " + cause, cause);
        }
    }

    /** The web application's class loader, which a container sets as the thread's while it serves a request. */
    private static ClassLoader classLoader() {
        ClassLoader loader = Thread.currentThread().getContextClassLoader();
        return loader != null ? loader : ClassComponentResolver.class.getClassLoader();
    }
}
