package vxserverpage.runtime;

/** A page variable of Java type double. */
public class VXDoublePageVariable extends VXPageVariableClass {
    public VXDoublePageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, double initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, ValueType.DOUBLE, initialValue, sessionName);
    }

    /** The value the event model restored for this request. */
    public double initialize(IPageHost host) {
        return (Double) getValue();
    }

    /** Takes the value of the page's field back before the page keeps it. */
    public void setVarValue(double value) {
        setValue(value);
    }
}
