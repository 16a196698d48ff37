package vxstub;

/** A page variable of Java type byte. */
public class VXBytePageVariable extends VXPageVariableClass {
    public VXBytePageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, byte initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, sessionName);
    }

    public byte initialize(IPageHost host) {
        return 0;
    }

    public void setVarValue(byte value) {
    }
}
