package vxserverpage.runtime;

/**
 * Proxy of a component object of the page. The generated page derives one class per component
 * object, which evaluates the credentials and narrows the resolved object to the component's
 * interface into the page's field. A session-lifetime component is kept in the user's session
 * under its session name (when it is Serializable) and resolved again only when it is not there.
 */
public abstract class VXTarnObjectClass implements IPageGeneration {
    private final IPageHost host;
    private final String name;
    private final String serverName;
    private final String componentName;
    private final LIFETIME lifeTime;
    private final String sessionName;

    protected VXTarnObjectClass(IPageHost host, String name, String serverName, String componentName,
            LIFETIME lifeTime, String sessionName) {
        this.host = host;
        this.name = name == null ? "" : name;
        this.serverName = serverName == null ? "" : serverName;
        this.componentName = componentName == null ? "" : componentName;
        this.lifeTime = lifeTime == null ? LIFETIME.PAGE : lifeTime;
        this.sessionName = sessionName == null ? "" : sessionName;
    }

    /** The user id the page evaluates for the component (a constant, a parameter, a variable or a session value). */
    public abstract String evaluateUserId();

    /** The password the page evaluates for the component. */
    public abstract String evaluatePassword();

    /** Puts the resolved object into the page's field, narrowed to the component's interface. */
    public abstract void setVarValue(Object newValue);

    /** The page's field. */
    public abstract Object getVarValue();

    public String getName() {
        return name;
    }

    public String getServerName() {
        return serverName;
    }

    public String getComponentName() {
        return componentName;
    }

    public LIFETIME getLifeTime() {
        return lifeTime;
    }

    /** The name of the session value: the session name, or the object's name when that is empty. */
    public String getSessionKey() {
        return sessionName.isEmpty() ? name : sessionName;
    }

    /** The value kept in the user's session under that name, or null. */
    protected Object getSessionValue(String sessionValueName) {
        return host.getServerEventModel().sessionValue(sessionValueName);
    }

    /**
     * Puts the component's object into the page's field: the one kept in the session for a
     * session-lifetime component, else the one the resolver gives for the evaluated
     * credentials. A failure is reported as an error of the page and leaves the field null.
     */
    @Override
    public void initialize() {
        ServerEventModel model = host.getServerEventModel();
        if (lifeTime == LIFETIME.SESSION) {
            Object kept = model.sessionValue(getSessionKey());
            if (kept != null) {
                setVarValue(kept);
                return;
            }
        }
        ComponentRequest request = new ComponentRequest(name, serverName, componentName, evaluateUserId(),
                evaluatePassword());
        Object component = model.resolveComponent(request);
        if (component != null) setVarValue(component);
    }

    /**
     * A session-lifetime component keeps its object in the session when the object is
     * Serializable; one that is not is resolved again on the next request, since nothing
     * that is not Serializable goes into a session.
     */
    @Override
    public void save() {
        if (lifeTime == LIFETIME.SESSION && getVarValue() instanceof java.io.Serializable component) {
            host.getServerEventModel().keepInSession(getSessionKey(), component, "component " + name);
        }
    }
}
