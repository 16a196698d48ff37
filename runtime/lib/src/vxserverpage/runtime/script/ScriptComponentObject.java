package vxserverpage.runtime.script;

import vxserverpage.runtime.IPageHost;
import vxserverpage.runtime.LIFETIME;
import vxserverpage.runtime.VXDynamicValue;
import vxserverpage.runtime.VXTarnObjectClass;

/**
 * A component object of a script page: the runtime resolves it as it does for a JSP page, with
 * the user id and password the page gives (a text, or a {@code vxDynamicValue} evaluated when the
 * component is resolved). Scripts reach the object without narrowing it to an interface.
 */
final class ScriptComponentObject extends VXTarnObjectClass {
    private final IPageHost host;
    private final Object userId;
    private final Object password;
    private Object component;

    /**
     * @param userId a text or a {@link VXDynamicValue}
     * @param password a text or a {@link VXDynamicValue}
     */
    ScriptComponentObject(IPageHost host, String name, LIFETIME lifeTime, String sessionName, String serverName,
            Object userId, Object password, String componentName) {
        super(host, name, serverName, componentName, lifeTime, sessionName);
        this.host = host;
        this.userId = userId;
        this.password = password;
    }

    @Override
    public String evaluateUserId() {
        return evaluate(userId);
    }

    @Override
    public String evaluatePassword() {
        return evaluate(password);
    }

    private String evaluate(Object credential) {
        if (credential instanceof VXDynamicValue dynamic) return dynamic.evaluate(host);
        return credential == null ? "" : String.valueOf(credential);
    }

    @Override
    public void setVarValue(Object newValue) {
        component = newValue;
    }

    @Override
    public Object getVarValue() {
        return component;
    }
}
