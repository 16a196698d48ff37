package vxserverpage.runtime;

/** A page variable of Java type float. */
public class VXFloatPageVariable extends VXPageVariableClass {
    public VXFloatPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, float initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, ValueType.FLOAT, initialValue, sessionName);
    }

    /** The value the event model restored for this request. */
    public float initialize(IPageHost host) {
        return (Float) getValue();
    }

    /** Takes the value of the page's field back before the page keeps it. */
    public void setVarValue(float value) {
        setValue(value);
    }
}
