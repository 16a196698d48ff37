package vxserverpage.runtime;

/** A page variable of Java type int. */
public class VXIntPageVariable extends VXPageVariableClass {
    public VXIntPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, int initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, ValueType.INT, initialValue, sessionName);
    }

    /** The value the event model restored for this request. */
    public int initialize(IPageHost host) {
        return (Integer) getValue();
    }

    /** Takes the value of the page's field back before the page keeps it. */
    public void setVarValue(int value) {
        setValue(value);
    }
}
