package vxserverpage.runtime;

/**
 * A page variable of an object type (a Java class name). Its value has no text form: it never
 * travels in the page state and is never read from a request; a page-lifetime one is kept in
 * the user's session between a page and its post-backs.
 */
public class VXObjectPageVariable extends VXPageVariableClass {
    public VXObjectPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, Object initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, ValueType.OBJECT, initialValue, sessionName);
    }

    /**
     * The value the event model restored for this request, typed by the field it is assigned to.
     * A value of another class (say, one a former version of the page kept in the session)
     * fails with a ClassCastException there, which the event model reports as a server error.
     */
    @SuppressWarnings("unchecked")
    public <T> T initialize(IPageHost host) {
        return (T) getValue();
    }

    public void setVarValue(Object value) {
        setValue(value);
    }
}
