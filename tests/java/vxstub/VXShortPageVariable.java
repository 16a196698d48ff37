package vxstub;

/** A page variable of Java type short. */
public class VXShortPageVariable extends VXPageVariableClass {
    public VXShortPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, short initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, sessionName);
    }

    public short initialize(IPageHost host) {
        return 0;
    }

    public void setVarValue(short value) {
    }
}
