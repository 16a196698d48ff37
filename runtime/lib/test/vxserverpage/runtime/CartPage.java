package vxserverpage.runtime;

import java.io.IOException;
import java.io.StringWriter;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;

/**
 * A page written the way the JSP generator writes one (fields, runtime objects made in
 * createObjectModel, control classes with event and binding methods), run without a servlet
 * container. Each event it fires is recorded in {@link #fired}; a test may give an event
 * handler extra code through {@link #on}.
 */
class CartPage implements IPageHost, PageCode, PageEvents {
    static final String NAME = "cart.jsp";

    final List<String> fired = new ArrayList<>();
    private final List<String> throwIn = new ArrayList<>();
    private final java.util.Map<String, Consumer<CartPage>> extra = new java.util.HashMap<>();
    boolean serverErrorHandles;
    boolean trace;
    String destination = "confirm.jsp";
    ServerEventModel model;

    // parameters
    public String customerId;
    // variables
    public int quantity;
    public String greeting;
    public String secret;
    public float discount;
    public long visits;
    public java.util.Date placedAt;
    // controls
    VXTextClass quantityBox;
    VXTextClass nameBox;
    VXTextAreaClass notes;
    VXCheckBoxClass giftBox;
    VXDropDownListClass size;
    VXPasswordClass pin;
    VXButtonClass recalc;
    VXButtonClass save;
    VXButtonClass hiddenButton;
    VXLinkClass back;

    private VXPageParameterClass[] parameters;
    private VXPageVariableClass[] variables;
    private VXControlClass[] controls;

    /** Throws from the named event ("FirstTime", "recalc.ServerAction", ...). */
    CartPage throwingIn(String event) {
        throwIn.add(event);
        return this;
    }

    /** Runs extra code in the named event, after it is recorded. */
    CartPage on(String event, Consumer<CartPage> code) {
        extra.put(event, code);
        return this;
    }

    private void fire(String event) {
        fired.add(event);
        if (throwIn.contains(event)) throw new IllegalStateException("thrown in " + event);
        Consumer<CartPage> code = extra.get(event);
        if (code != null) code.accept(this);
    }

    boolean run(FakeExchange exchange, RuntimeSettings settings) throws IOException {
        model = new ServerEventModel(this, this, exchange, settings);
        return model.run();
    }

    /** The page as its rewritten tags print it, between the prologue and the epilogue. */
    String render() throws IOException {
        StringWriter out = new StringWriter();
        model.writeBodyPrologue(out);
        out.write("<input name=\"quantityBox\" value=\"" + quantityBox.getValueAsString() + "\">\n");
        out.write("<input name=\"nameBox\" value=\"" + nameBox.getValueAsString() + "\" " + nameBox.getDisabledAttribute() + ">\n");
        out.write("<textarea name=\"notes\">" + notes.getValueAsHtml() + "</textarea>\n");
        out.write("<input type=\"checkbox\" name=\"giftBox\" value=\"T\" " + giftBox.getCheckedAttribute() + ">\n");
        out.write("<option value=\"S\" " + size.getSelectedAttribute("S") + ">S<option value=\"M\" "
                + size.getSelectedAttribute("M") + ">M\n");
        out.write("<input type=\"password\" name=\"pin\" value=\"" + pin.getValueAsString() + "\">\n");
        out.write("<a href=\"" + back.GetHREFAttribute() + "\">back</a>\n");
        model.writeBodyEpilogue(out);
        model.endOfPage();
        return out.toString();
    }

    // ---- IPageHost

    @Override
    public void ReportError(String location, String cause, String message) {
        model.reportError(location, cause, message);
    }

    @Override
    public ServerEventModel getServerEventModel() {
        return model;
    }

    // ---- PageCode, as the generated methods do it

    @Override
    public PageModel createObjectModel() {
        parameters = new VXPageParameterClass[] {new VXPageParameterClass(this, "customerId", "0")};
        variables = new VXPageVariableClass[] {
            new VXIntPageVariable(this, "quantity", LIFETIME.PAGE, VXPageVariableClass.CLIENT_RW, 1, ""),
            new VXStringPageVariable(this, "greeting", LIFETIME.PAGE, VXPageVariableClass.CLIENT_RO, "Welcome", ""),
            new VXStringPageVariable(this, "secret", LIFETIME.PAGE, VXPageVariableClass.CLIENT_NONE, "s3cret-initial", ""),
            new VXFloatPageVariable(this, "discount", LIFETIME.SESSION, VXPageVariableClass.CLIENT_RW, (float) 0.5, "discount"),
            new VXLongPageVariable(this, "visits", LIFETIME.SESSION, VXPageVariableClass.CLIENT_RO, 0, "visitCount"),
            new VXObjectPageVariable(this, "placedAt", LIFETIME.SESSION, VXPageVariableClass.CLIENT_NONE, null, ""),
        };
        controls = new VXControlClass[] {
            new QuantityBox(), new NameBox(), new VXTextAreaClass(this, "notes", ""), new GiftBox(),
            new VXDropDownListClass(this, "size", "M"), new VXPasswordClass(this, "pin", ""), new Recalc(),
            new VXButtonClass(this, "save", "Save"), new VXButtonClass(this, "hiddenButton", "Hidden") {
                @Override
                public void ServerAction() {
                    fire("hiddenButton.ServerAction");
                }
            }, back__Create("back"),
        };
        PageSettings settings = new PageSettings(NAME, destination, true, true, true, trace);
        return new PageModel(settings, List.of(parameters), List.of(variables), List.of(), List.of(controls));
    }

    @Override
    public void initializeVariables() {
        customerId = parameters[0].initialize(this);
        quantity = ((VXIntPageVariable) variables[0]).initialize(this);
        greeting = ((VXStringPageVariable) variables[1]).initialize(this);
        secret = ((VXStringPageVariable) variables[2]).initialize(this);
        discount = ((VXFloatPageVariable) variables[3]).initialize(this);
        visits = ((VXLongPageVariable) variables[4]).initialize(this);
        placedAt = ((VXObjectPageVariable) variables[5]).initialize(this);
        quantityBox = (VXTextClass) controls[0];
        nameBox = (VXTextClass) controls[1];
        notes = (VXTextAreaClass) controls[2];
        giftBox = (VXCheckBoxClass) controls[3];
        size = (VXDropDownListClass) controls[4];
        pin = (VXPasswordClass) controls[5];
        recalc = (VXButtonClass) controls[6];
        save = (VXButtonClass) controls[7];
        hiddenButton = (VXButtonClass) controls[8];
        back = (VXLinkClass) controls[9];
    }

    @Override
    public void updateValues() {
        parameters[0].setValue(customerId);
        ((VXIntPageVariable) variables[0]).setVarValue(quantity);
        ((VXStringPageVariable) variables[1]).setVarValue(greeting);
        ((VXStringPageVariable) variables[2]).setVarValue(secret);
        ((VXFloatPageVariable) variables[3]).setVarValue(discount);
        ((VXLongPageVariable) variables[4]).setVarValue(visits);
        ((VXObjectPageVariable) variables[5]).setVarValue(placedAt);
    }

    @Override
    public void saveVariables() {
        variables[3].save();
        variables[4].save();
        variables[5].save();
    }

    public VXLinkClass back__Create(String name) {
        VXLinkClass linkObj = new VXLinkClass(this, name, "catalog.jsp");
        linkObj.addArg("qty", VXDynamicValue.DYNAMIC_VALUE_PAGE_VAR, "quantity");
        linkObj.addArg("who", VXDynamicValue.DYNAMIC_VALUE_CONTROL, "nameBox");
        return linkObj;
    }

    // ---- Control classes, as the generator writes them

    class QuantityBox extends VXTextClass {
        QuantityBox() {
            super(CartPage.this, "quantityBox", "1");
            bIsBound = true;
        }

        @Override
        public boolean Validate(String sNewValue) {
            fire("quantityBox.Validate");
            return sNewValue.length() < 5;
        }

        @Override
        public void ValidationError(String sNewValue) {
            fire("quantityBox.ValidationError");
        }

        @Override
        public void ItemChanged() {
            fire("quantityBox.ItemChanged");
        }

        @Override
        public void getBindValue() {
            value = String.valueOf(quantity);
        }

        @Override
        public void setBindValue() {
            try {
                quantity = Integer.valueOf(value).intValue();
            } catch (Exception e) {
                _host.ReportError("setBindValue() to variable quantity", "An exception thrown", e.toString());
            }
        }
    }

    class NameBox extends VXTextClass {
        NameBox() {
            super(CartPage.this, "nameBox", "");
        }

        @Override
        public void ItemChanged() {
            fire("nameBox.ItemChanged");
        }
    }

    class GiftBox extends VXCheckBoxClass {
        GiftBox() {
            super(CartPage.this, "giftBox", false);
        }

        @Override
        public void ItemChanged() {
            fire("giftBox.ItemChanged");
        }
    }

    class Recalc extends VXButtonClass {
        Recalc() {
            super(CartPage.this, "recalc", "Recalculate");
        }

        @Override
        public void ServerAction() {
            fire("recalc.ServerAction");
            quantity = quantity + 1;
        }
    }

    // ---- PageEvents

    @Override
    public boolean requestStart() {
        fire("RequestStart");
        return true;
    }

    @Override
    public boolean firstTime() {
        fire("FirstTime");
        return true;
    }

    @Override
    public void beforeBinding() {
        fire("BeforeBinding");
    }

    @Override
    public boolean validate() {
        fire("Validate");
        return quantity > 0;
    }

    @Override
    public void validationError() {
        fire("ValidationError");
    }

    @Override
    public void afterBinding() {
        fire("AfterBinding");
    }

    @Override
    public boolean beforeAction() {
        fire("BeforeAction");
        return true;
    }

    @Override
    public void afterAction() {
        fire("AfterAction");
    }

    @Override
    public boolean beforeGenerate() {
        fire("BeforeGenerate");
        return true;
    }

    @Override
    public void afterGenerate() {
        fire("AfterGenerate");
    }

    @Override
    public void requestFinish() {
        fire("RequestFinish");
    }

    @Override
    public boolean serverError(String location, String cause, String message) {
        fired.add("ServerError(" + location + ")");
        return serverErrorHandles;
    }
}
