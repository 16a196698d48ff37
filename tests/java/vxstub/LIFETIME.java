package vxstub;

/** How long a page object's value lives. */
public enum LIFETIME { PAGE, SESSION }
