package vxstub;

/** A page variable of Java type long. */
public class VXLongPageVariable extends VXPageVariableClass {
    public VXLongPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, long initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, sessionName);
    }

    public long initialize(IPageHost host) {
        return 0;
    }

    public void setVarValue(long value) {
    }
}
