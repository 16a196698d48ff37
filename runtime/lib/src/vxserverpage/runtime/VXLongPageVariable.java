package vxserverpage.runtime;

/** A page variable of Java type long. */
public class VXLongPageVariable extends VXPageVariableClass {
    public VXLongPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, long initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, ValueType.LONG, initialValue, sessionName);
    }

    /** The value the event model restored for this request. */
    public long initialize(IPageHost host) {
        return (Long) getValue();
    }

    /** Takes the value of the page's field back before the page keeps it. */
    public void setVarValue(long value) {
        setValue(value);
    }
}
