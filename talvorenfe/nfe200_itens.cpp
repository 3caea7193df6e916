// The det group of one item: product, its import, vehicle or medicine detail, and the tax groups
// chosen by the item's tax codes.
#include "talvorenfe/chave.h"
#include "talvorenfe/nfe200.h"
#include "talvorenfe/rotinas.h"

namespace tv {

namespace {

QString Strip(const QString& s) { return RetiraCaracteres(s); }
QString Primeiros(const QString& s, int n) { return ParteEsquerda(s, n); }
bool EmBranco(const QString& s) { return Apara(s).isEmpty(); }
bool Preenchido(const QString& s) { return !s.isEmpty() && s != QLatin1String("0"); }
QString Valor2(const QString& s) { return FormataValor(s, 2); }
QString Valor4(const QString& s) { return FormataValor(s, 4); }

// A number written with "." as the decimal separator; throws ErroNFe when it is none.
double LeNumeroPonto(const QString& texto)
{
    bool ok = false;
    const double v = Apara(texto).toDouble(&ok); // QString::toDouble reads the C locale: "." only
    if (!ok)
        throw ErroNFe(QStringLiteral("'%1' não é um valor numérico válido").arg(texto).toStdString());
    return v;
}

bool TamanhoGtin(const QString& s)
{
    const qsizetype n = s.size();
    return n == 8 || n == 12 || n == 13 || n == 14;
}

QString Maiusculas(QString s)
{
    for (QChar& c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return s;
}

// The ICMS group of a goods item.
void Icms(EscritorNFe& w, const QStringList& it)
{
    const QString cst = it[18];
    enum El { orig, CST, CSOSN, modBC, vBC, pICMS, vICMS, modBCST, pMVAST, pRedBCST, vBCST, pICMSST,
              vICMSST, pRedBC, pCredSN, vCredICMSSN, vBCSTRet, vICMSSTRet, pMVAST_A, pRedBCST_A,
              pMVAST_B, pRedBCST_B, pRedBC_C, pMVAST_C, pRedBCST_C, pRedBC_A };
    struct Grupo { QStringList codigos; const char* nome; bool sn; const char* csosnFixo; QList<El> els; };
    static const QList<Grupo> grupos = {
        {{"00"}, "ICMS00", false, nullptr, {orig, CST, modBC, vBC, pICMS, vICMS}},
        {{"10"}, "ICMS10", false, nullptr, {orig, CST, modBC, vBC, pICMS, vICMS, modBCST, pMVAST_A, pRedBCST_A, vBCST, pICMSST, vICMSST}},
        {{"20"}, "ICMS20", false, nullptr, {orig, CST, modBC, pRedBC, vBC, pICMS, vICMS}},
        {{"30"}, "ICMS30", false, nullptr, {orig, CST, modBCST, pMVAST_B, pRedBCST_B, vBCST, pICMSST, vICMSST}},
        {{"40", "41", "50"}, "ICMS40", false, nullptr, {orig, CST}},
        {{"51"}, "ICMS51", false, nullptr, {orig, CST, modBC, pRedBC, vBC, pICMS, vICMS}},
        {{"60"}, "ICMS60", false, nullptr, {orig, CST, vBCSTRet, vICMSSTRet}},
        {{"70"}, "ICMS70", false, nullptr, {orig, CST, modBC, pRedBC, vBC, pICMS, vICMS, modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST}},
        {{"90"}, "ICMS90", false, nullptr, {orig, CST, modBC, pRedBC_C, vBC, pICMS, vICMS, modBCST, pMVAST_C, pRedBCST_C, vBCST, pICMSST, vICMSST}},
        {{"101"}, "ICMSSN101", true, "101", {orig, CSOSN, pCredSN, vCredICMSSN}},
        {{"102", "103", "300", "400"}, "ICMSSN102", true, nullptr, {orig, CSOSN}},
        {{"201"}, "ICMSSN201", true, "201", {orig, CSOSN, modBCST, pMVAST_A, pRedBCST_A, vBCST, pICMSST, vICMSST, pCredSN, vCredICMSSN}},
        {{"202", "203"}, "ICMSSN202", true, nullptr, {orig, CSOSN, modBCST, pMVAST_A, pRedBCST_A, vBCST, pICMSST, vICMSST}},
        {{"500"}, "ICMSSN500", true, "500", {orig, CSOSN, vBCSTRet, vICMSSTRet}},
        // pRedBC, optional in the layout, from the item's base reduction when it has one.
        {{"900"}, "ICMSSN900", true, "900", {orig, CSOSN, modBC, vBC, pRedBC_A, pICMS, vICMS, modBCST, pMVAST_A, pRedBCST_A, vBCST, pICMSST, vICMSST, pCredSN, vCredICMSSN}},
    };
    w.linha(5, QStringLiteral("<ICMS>"));
    for (const Grupo& g : grupos) {
        if (!g.codigos.contains(cst))
            continue;
        const QString nome = QLatin1String(g.nome);
        w.linha(6, QLatin1Char('<') + nome + QLatin1Char('>'));
        for (El el : g.els) {
            int recuo = g.sn ? 8 : 7;
            // In ICMSSN202 the substitution elements stand one level less deep.
            if (nome == QLatin1String("ICMSSN202") && el != orig && el != CSOSN)
                recuo = 7;
            auto amount = [&](const char* tag, int slot) { w.elemento(recuo, QLatin1String(tag), Valor2(it[slot])); };
            auto opcionalA = [&](const char* tag, int slot) {
                if (Preenchido(it[slot]))
                    amount(tag, slot);
            };
            auto opcionalB = [&](const char* tag, int slot) {
                if (!it[slot].isEmpty())
                    amount(tag, slot);
            };
            auto opcionalC = [&](const char* tag, int slot) {
                if (!EmBranco(it[slot]) && LeNumeroPonto(it[slot]) > 0)
                    amount(tag, slot);
            };
            switch (el) {
            case orig: w.elemento(recuo, QStringLiteral("orig"), it[17]); break;
            case CST: w.elemento(recuo, QStringLiteral("CST"), cst); break;
            case CSOSN: w.elemento(recuo, QStringLiteral("CSOSN"), g.csosnFixo ? QLatin1String(g.csosnFixo) : cst); break;
            case modBC: w.elemento(recuo, QStringLiteral("modBC"), it[19]); break;
            case modBCST: w.elemento(recuo, QStringLiteral("modBCST"), it[46]); break;
            case vBC: amount("vBC", 20); break;
            case pICMS: amount("pICMS", 21); break;
            case vICMS: amount("vICMS", 22); break;
            case pMVAST: amount("pMVAST", 47); break;
            case pRedBCST: amount("pRedBCST", 48); break;
            case vBCST: amount("vBCST", 49); break;
            case pICMSST: amount("pICMSST", 50); break;
            case vICMSST: amount("vICMSST", 51); break;
            case pRedBC: amount("pRedBC", 52); break;
            case pCredSN: amount("pCredSN", 80); break;
            case vCredICMSSN: amount("vCredICMSSN", 81); break;
            case vBCSTRet: amount("vBCSTRet", 49); break;
            case vICMSSTRet: amount("vICMSSTRet", 51); break;
            case pMVAST_A: opcionalA("pMVAST", 47); break;
            case pRedBCST_A: opcionalA("pRedBCST", 48); break;
            case pRedBC_A: opcionalA("pRedBC", 52); break;
            case pMVAST_B: opcionalB("pMVAST", 47); break;
            case pRedBCST_B: opcionalB("pRedBCST", 48); break;
            case pRedBC_C: opcionalC("pRedBC", 52); break;
            case pMVAST_C: opcionalC("pMVAST", 47); break;
            case pRedBCST_C: opcionalC("pRedBCST", 48); break;
            }
        }
        w.linha(6, QStringLiteral("</") + nome + QLatin1Char('>'));
        break;
    }
    w.linha(5, QStringLiteral("</ICMS>"));
}

// PIS and COFINS share one shape: Aliq, Qtde, Outr or NT by the code.
void PisCofins(EscritorNFe& w, const QStringList& it, const QString& tributo, int slotCst, int slotVBC,
               int slotAliq, int slotValor, int slotAliqProd)
{
    const QString cst = it[slotCst];
    const QString p = QLatin1Char('p') + tributo;
    const QString v = QLatin1Char('v') + tributo;
    w.linha(5, QLatin1Char('<') + tributo + QLatin1Char('>'));
    QString grupo;
    if (cst == QLatin1String("01") || cst == QLatin1String("02"))
        grupo = tributo + QStringLiteral("Aliq");
    else if (cst == QLatin1String("03"))
        grupo = tributo + QStringLiteral("Qtde");
    else if (cst == QLatin1String("99"))
        grupo = tributo + QStringLiteral("Outr");
    else
        grupo = tributo + QStringLiteral("NT");
    w.linha(6, QLatin1Char('<') + grupo + QLatin1Char('>'));
    if (grupo.endsWith(QLatin1String("Aliq"))) {
        w.elemento(7, QStringLiteral("CST"), cst);
        w.elemento(7, QStringLiteral("vBC"), Valor2(it[slotVBC]));
        w.elemento(7, p, Valor2(it[slotAliq]));
        w.elemento(7, v, Valor2(it[slotValor]));
    } else if (grupo.endsWith(QLatin1String("Qtde"))) {
        w.elemento(7, QStringLiteral("CST"), cst);
        w.elemento(7, QStringLiteral("qBCProd"), Valor4(it[7]));
        w.elemento(7, QStringLiteral("vAliqProd"), Valor4(it[slotAliqProd]));
        w.elemento(7, v, Valor2(it[slotValor]));
    } else if (grupo.endsWith(QLatin1String("Outr"))) {
        w.elemento(7, QStringLiteral("CST"), QStringLiteral("99"));
        w.elemento(7, QStringLiteral("vBC"), Valor2(it[slotVBC]));
        w.elemento(7, p, Valor2(it[slotAliq]));
        w.elemento(7, v, Valor2(it[slotValor]));
    } else {
        w.elemento(7, QStringLiteral("CST"), cst);
    }
    w.linha(6, QStringLiteral("</") + grupo + QLatin1Char('>'));
    w.linha(5, QStringLiteral("</") + tributo + QLatin1Char('>'));
}

void SubstituicaoTributaria(EscritorNFe& w, const QStringList& it, const QString& grupo, const QString& tributo,
                            int slotVBC)
{
    if (!Preenchido(it[slotVBC + 2]))
        return;
    w.linha(5, QLatin1Char('<') + grupo + QLatin1Char('>'));
    w.elemento(6, QStringLiteral("vBC"), Valor2(it[slotVBC]));
    w.elemento(6, QLatin1Char('p') + tributo, Valor2(it[slotVBC + 1]));
    w.elemento(6, QLatin1Char('v') + tributo, Valor2(it[slotVBC + 2]));
    w.linha(5, QStringLiteral("</") + grupo + QLatin1Char('>'));
}

} // namespace

void EscreveItem(EscritorNFe& w, const QStringList& it, int numero)
{
    w.linha(3, QStringLiteral("<det nItem=\"%1\">").arg(numero));
    w.linha(4, QStringLiteral("<prod>"));
    w.elemento(5, QStringLiteral("cProd"), it[0]);
    w.elemento(5, QStringLiteral("cEAN"), TamanhoGtin(it[1]) ? it[1] : QString());
    w.elemento(5, QStringLiteral("xProd"), Primeiros(it[2], 120));
    w.elemento(5, QStringLiteral("NCM"), Primeiros(Strip(it[3]), 8));
    if (!it[4].isEmpty())
        w.elemento(5, QStringLiteral("EXTIPI"), it[4]);
    w.elemento(5, QStringLiteral("CFOP"), Strip(it[5]));
    w.elemento(5, QStringLiteral("uCom"), Primeiros(Strip(it[6]), 6));
    w.elemento(5, QStringLiteral("qCom"), Valor4(it[7]));
    w.elemento(5, QStringLiteral("vUnCom"), Valor4(it[8]));
    w.elemento(5, QStringLiteral("vProd"), Valor2(it[9]));
    w.elemento(5, QStringLiteral("cEANTrib"), TamanhoGtin(it[10]) ? it[10] : QString());
    w.elemento(5, QStringLiteral("uTrib"), Maiusculas(Strip(it[11])));
    w.elemento(5, QStringLiteral("qTrib"), Valor4(it[12]));
    w.elemento(5, QStringLiteral("vUnTrib"), Valor4(it[13]));
    static const char* const acessorios[] = {"vFrete", "vSeg", "vDesc"};
    for (int i = 0; i < 3; ++i) {
        const QString v = Valor2(it[14 + i]);
        if (LeNumeroPonto(v) > 0)
            w.elemento(5, QLatin1String(acessorios[i]), v);
    }
    w.elemento(1, QStringLiteral("indTot"), it[76]);
    if (!it[60].isEmpty()) {
        w.linha(4, QStringLiteral("<DI>"));
        static const char* const di[] = {"nDI", "dDI", "xLocDesemb", "UFDesemb", "dDesemb", "cExportador"};
        for (int i = 0; i < 6; ++i)
            w.elemento(5, QLatin1String(di[i]), it[60 + i]);
        w.linha(6, QStringLiteral("<adi>"));
        w.elemento(7, QStringLiteral("nAdicao"), it[66]);
        w.elemento(7, QStringLiteral("nSeqAdic"), it[67]);
        w.elemento(7, QStringLiteral("cFabricante"), it[68]);
        if (!it[69].isEmpty())
            w.elemento(7, QStringLiteral("vDescDI"), it[69]);
        w.linha(6, QStringLiteral("</adi>"));
        w.linha(4, QStringLiteral("</DI>"));
    }
    if (!EmBranco(it[82])) {
        static const char* const veic[] = {"tpOp", "chassi", "cCor", "xCor", "pot", "cilin", "pesoL", "pesoB",
                                           "nSerie", "tpComb", "nMotor", "CMT", "dist", "anoMod", "anoFab",
                                           "tpPint", "tpVeic", "espVeic", "VIN", "condVeic", "cMod",
                                           "cCorDENATRAN", "lota", "tpRest"};
        // 25 turns of "the text before the first ';'": a value without its ";" is not taken.
        QString resto = Apara(it[82]);
        QStringList valores;
        for (int i = 0; i < 25; ++i) {
            const qsizetype p = resto.indexOf(QLatin1Char(';'));
            if (p < 0) {
                valores << QString();
            } else {
                valores << resto.left(p);
                resto = resto.mid(p + 1);
            }
        }
        w.linha(4, QStringLiteral("<veicProd>"));
        for (int i = 0; i < 24; ++i)
            w.elemento(6, QLatin1String(veic[i]), valores[i]);
        w.linha(4, QStringLiteral("</veicProd>"));
    } else if (!it[71].isEmpty()) {
        w.linha(4, QStringLiteral("<med>"));
        w.elemento(6, QStringLiteral("nLote"), Primeiros(it[71], 20));
        w.elemento(6, QStringLiteral("qLote"), FormataValor(it[72], 3));
        w.elemento(6, QStringLiteral("dFab"), it[73]);
        w.elemento(6, QStringLiteral("dVal"), it[74]);
        w.elemento(6, QStringLiteral("vPMC"), Valor2(it[75]));
        w.linha(4, QStringLiteral("</med>"));
    }
    w.linha(4, QStringLiteral("</prod>"));

    w.linha(4, QStringLiteral("<imposto>"));
    if (!it[43].isEmpty()) {
        w.linha(5, QStringLiteral("<ISSQN>"));
        w.elemento(6, QStringLiteral("vBC"), Valor2(it[39]));
        w.elemento(6, QStringLiteral("vAliq"), Valor2(it[40]));
        w.elemento(6, QStringLiteral("vISSQN"), Valor2(it[41]));
        w.elemento(6, QStringLiteral("cMunFG"), it[42]);
        w.elemento(6, QStringLiteral("cListServ"), it[43]);
        w.elemento(6, QStringLiteral("cSitTrib"), it[70]);
        w.linha(5, QStringLiteral("</ISSQN>"));
    } else {
        Icms(w, it);
        if (!it[25].isEmpty() && !it[26].isEmpty()
            && !(it[25] == QLatin1String("0") && it[26] == QLatin1String("0"))) {
            w.linha(5, QStringLiteral("<IPI>"));
            w.linha(6, QStringLiteral("<clEnq>0</clEnq>"));
            w.linha(6, QStringLiteral("<CNPJProd>00000000000000</CNPJProd>"));
            w.linha(6, QStringLiteral("<cSelo>0</cSelo>"));
            w.linha(6, QStringLiteral("<qSelo>0</qSelo>"));
            w.linha(6, QStringLiteral("<cEnq>0</cEnq>"));
            const QString cstIpi = it[23];
            if (cstIpi == QLatin1String("00") || cstIpi == QLatin1String("49") || cstIpi == QLatin1String("50")
                || cstIpi == QLatin1String("99")) {
                w.linha(7, QStringLiteral("<IPITrib>"));
                w.elemento(8, QStringLiteral("CST"), cstIpi);
                if (!it[78].isEmpty()) {
                    w.elemento(8, QStringLiteral("qUnid"), Valor4(it[78]));
                    w.elemento(8, QStringLiteral("vUnid"), Valor4(it[79]));
                } else {
                    w.elemento(8, QStringLiteral("vBC"), Valor2(it[24]));
                    w.elemento(8, QStringLiteral("pIPI"), Valor2(it[25]));
                }
                w.elemento(8, QStringLiteral("vIPI"), Valor2(it[26]));
                w.linha(7, QStringLiteral("</IPITrib>"));
            } else {
                w.linha(7, QStringLiteral("<IPINT>"));
                w.elemento(8, QStringLiteral("CST"), cstIpi);
                w.linha(7, QStringLiteral("</IPINT>"));
            }
            w.linha(5, QStringLiteral("</IPI>"));
        }
        if (Preenchido(it[29])) {
            w.linha(5, QStringLiteral("<II>"));
            w.elemento(6, QStringLiteral("vBC"), Valor2(it[27]));
            w.elemento(6, QStringLiteral("vDespAdu"), Valor2(it[28]));
            w.elemento(6, QStringLiteral("vII"), Valor2(it[29]));
            w.elemento(6, QStringLiteral("vIOF"), Valor2(it[30]));
            w.linha(5, QStringLiteral("</II>"));
        }
    }
    PisCofins(w, it, QStringLiteral("PIS"), 31, 32, 33, 34, 45);
    SubstituicaoTributaria(w, it, QStringLiteral("PISST"), QStringLiteral("PIS"), 54);
    PisCofins(w, it, QStringLiteral("COFINS"), 35, 36, 37, 38, 44);
    SubstituicaoTributaria(w, it, QStringLiteral("COFINSST"), QStringLiteral("COFINS"), 57);
    w.linha(4, QStringLiteral("</imposto>"));
    if (!it[53].isEmpty())
        w.elemento(3, QStringLiteral("infAdProd"), Primeiros(Apara(it[53] + QLatin1Char(' ') + it[77]), 499));
    w.linha(3, QStringLiteral("</det>"));
}

} // namespace tv
