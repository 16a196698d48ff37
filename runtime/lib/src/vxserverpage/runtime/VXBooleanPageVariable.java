package vxserverpage.runtime;

/** A page variable of Java type boolean. */
public class VXBooleanPageVariable extends VXPageVariableClass {
    public VXBooleanPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, boolean initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, ValueType.BOOLEAN, initialValue, sessionName);
    }

    /** The value the event model restored for this request. */
    public boolean initialize(IPageHost host) {
        return (Boolean) getValue();
    }

    /** Takes the value of the page's field back before the page keeps it. */
    public void setVarValue(boolean value) {
        setValue(value);
    }
}
