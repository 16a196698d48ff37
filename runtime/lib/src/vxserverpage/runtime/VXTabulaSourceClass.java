package vxserverpage.runtime;

/** Where a Tabula object reads its rows from (the data grid gives it behaviour). */
public class VXTabulaSourceClass {
    public VXTabulaSourceClass() {
    }
}
