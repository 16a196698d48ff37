package vxserverpage.runtime;

/** A page variable of Java type short. */
public class VXShortPageVariable extends VXPageVariableClass {
    public VXShortPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, short initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, ValueType.SHORT, initialValue, sessionName);
    }

    /** The value the event model restored for this request. */
    public short initialize(IPageHost host) {
        return (Short) getValue();
    }

    /** Takes the value of the page's field back before the page keeps it. */
    public void setVarValue(short value) {
        setValue(value);
    }
}
