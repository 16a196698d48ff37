package vxstub;

/** A page variable of Java type float. */
public class VXFloatPageVariable extends VXPageVariableClass {
    public VXFloatPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, float initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, sessionName);
    }

    public float initialize(IPageHost host) {
        return 0;
    }

    public void setVarValue(float value) {
    }
}
