package vxstub;

/** Proxy of a component on a component server; the generated page derives one class per component object. */
public abstract class VXTarnObjectClass implements IPageGeneration {
    protected VXTarnObjectClass(IPageHost host, String name, String serverName, String componentName,
            LIFETIME lifeTime, String sessionName) {
    }

    public abstract String evaluateUserId();

    public abstract String evaluatePassword();

    public abstract void setVarValue(Object newValue);

    public abstract Object getVarValue();

    /** The value kept in the user's session under that name. */
    protected Object getSessionValue(String name) {
        return null;
    }

    public void initialize() {
    }

    public void save() {
    }
}
