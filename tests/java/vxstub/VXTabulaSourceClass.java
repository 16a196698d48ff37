package vxstub;

/** Where a Tabula object reads its rows from. */
public class VXTabulaSourceClass {
    public VXTabulaSourceClass() {
    }
}
