package vxserverpage.runtime;

/**
 * Finds the object behind a page's component object. A site names its own resolver class in
 * the servlet context init parameter {@value RuntimeSettings#COMPONENT_RESOLVER_PARAMETER};
 * without one, {@link ClassComponentResolver} is used.
 */
public interface ComponentResolver {
    /**
     * The component's object for this request.
     *
     * @throws ComponentException when there is none, or the credentials are refused
     */
    Object resolve(ComponentRequest request) throws ComponentException;
}
