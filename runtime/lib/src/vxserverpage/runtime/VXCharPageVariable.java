package vxserverpage.runtime;

/** A page variable of Java type char. */
public class VXCharPageVariable extends VXPageVariableClass {
    public VXCharPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, char initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, ValueType.CHAR, initialValue, sessionName);
    }

    /** The value the event model restored for this request. */
    public char initialize(IPageHost host) {
        return (Character) getValue();
    }

    /** Takes the value of the page's field back before the page keeps it. */
    public void setVarValue(char value) {
        setValue(value);
    }
}
