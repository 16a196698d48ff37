package vxserverpage.runtime;

/** A page variable of Java type byte. */
public class VXBytePageVariable extends VXPageVariableClass {
    public VXBytePageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, byte initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, ValueType.BYTE, initialValue, sessionName);
    }

    /** The value the event model restored for this request. */
    public byte initialize(IPageHost host) {
        return (Byte) getValue();
    }

    /** Takes the value of the page's field back before the page keeps it. */
    public void setVarValue(byte value) {
        setValue(value);
    }
}
