package vxserverpage.runtime;

/** A page variable of Java type String. */
public class VXStringPageVariable extends VXPageVariableClass {
    public VXStringPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, String initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, ValueType.STRING, initialValue, sessionName);
    }

    /** The value the event model restored for this request. */
    public String initialize(IPageHost host) {
        return (String) getValue();
    }

    /** Takes the value of the page's field back before the page keeps it. */
    public void setVarValue(String value) {
        setValue(value);
    }
}
