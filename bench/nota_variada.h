#pragma once
// The items of a note as a supplier writes them: a distributor of building and electrical
// materials that also makes some of what it sells. Every item differs from the one before as a real
// note's do: its code, its barcode (or none), its description, NCM and CEST, CFOP, unit, quantity
// (whole or with places), unit price, and its taxes (ICMS at 18, 12 or 7 %, a reduced base, the
// tax substitution charged or charged before, the IPI of the goods made here, PIS and COFINS by
// their rates or not taxed), some with a discount, freight, the buyer's order or a note of their
// own. The same items for every run (a fixed seed). The note's totals are their sums.
#include "nfe_model/nfe.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bench {

namespace variada {

// splitmix64: the same numbers on every machine and run.
class Sorteio {
public:
    explicit Sorteio(std::uint64_t semente) : FEstado(semente) {}
    std::uint64_t Proximo()
    {
        std::uint64_t z = (FEstado += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    int Ate(int n) { return int(Proximo() % std::uint64_t(n)); }

private:
    std::uint64_t FEstado;
};

inline double Centavos(double v) { return std::round(v * 100.0) / 100.0; }

// A GTIN-13 of the Brazilian prefix with its check digit.
inline QString Gtin13(Sorteio& s)
{
    QString d = QStringLiteral("789");
    for (int i = 0; i < 9; ++i)
        d += QChar(u'0' + s.Ate(10));
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += (d[i].unicode() - u'0') * (i % 2 ? 3 : 1);
    return d + QChar(u'0' + (10 - soma % 10) % 10);
}

// A family of the supplier's catalogue: what its items share, and how they are taxed. Its
// description takes one of its measures (%1) and one of its kinds (%2), each list split by '|'.
struct Familia {
    const char* descricao;
    const char* medidas;
    const char* tipos;
    const char* ncm;
    const char* cest; // goods under tax substitution
    const char* unidade;
    double precoMin, precoMax;
    bool fracionado; // sold by weight or length: quantities with places
    enum Icms { Tributado, Reduzido, ST, STAnterior } icms;
    double aliquota; // ICMS's
    double ipi;      // the IPI's rate of the goods made here (0: none)
    bool monofasico; // PIS and COFINS charged before (not taxed here)
};

inline const Familia* Familias(int& n)
{
    static const Familia f[] = {
        {"CABO FLEXIVEL 750V %1MM %2 ROLO 100M", "1,5|2,5|4|6|10|16", "AZUL|PRETO|VERMELHO|BRANCO|VERDE|AMARELO",
         "85444900", nullptr, "RL", 180, 640, false, Familia::Tributado, 18, 0, false},
        {"DISJUNTOR TERMOMAGNETICO %1P %2A CURVA C", "1|2|3", "10|16|20|25|32|40|50|63", "85362000", nullptr, "PC", 12,
         95, false, Familia::Tributado, 18, 0, false},
        {"PARAFUSO SEXTAVADO ZINCADO %1 X %2 CX 100", "1/4|5/16|3/8|1/2", "1|1.1/2|2|2.1/2|3|4", "73181500", "1009100",
         "CX", 18, 76, false, Familia::ST, 18, 0, false},
        {"TINTA ACRILICA FOSCA %2 %1L", "3,6|18", "BRANCO NEVE|PALHA|GELO|AREIA|CONCRETO|VERDE FOLHA|AZUL SERENO",
         "32091010", "2400100", "GL", 48, 390, false, Familia::STAnterior, 18, 0, false},
        {"TUBO PVC %2 %1MM BARRA 6M", "20|25|32|40|50|60|75", "SOLDAVEL|ROSCAVEL|ESGOTO SERIE NORMAL", "39172300",
         "1000700", "BR", 14, 120, false, Familia::ST, 18, 0, false},
        {"CIMENTO PORTLAND CP %2 SACO %1KG", "25|50", "II-E-32|II-F-32|III-40 RS|V-ARI", "25232910", nullptr, "SC", 29,
         45, false, Familia::Reduzido, 18, 0, false},
        {"ARGAMASSA COLANTE AC-%1 %2 20KG", "I|II|III", "CINZA|BRANCA", "32145000", nullptr, "SC", 14, 38, false,
         Familia::Reduzido, 18, 0, false},
        {"VERGALHAO CA-%2 %1MM BARRA 12M", "6,3|8|10|12,5|16", "50|60", "72142000", nullptr, "KG", 6.2, 9.8, true,
         Familia::Tributado, 12, 0, false},
        {"FIO DE COBRE NU %1MM2 %2", "10|16|25|35|50", "MEIO DURO|MOLE", "74081100", nullptr, "M", 2.1, 14.5, true,
         Familia::Tributado, 18, 0, false},
        {"QUADRO DE DISTRIBUICAO %2 %1 DISJUNTORES", "6|12|18|24|36", "SOBREPOR|EMBUTIR", "85371090", nullptr, "UN",
         38, 410, false, Familia::Tributado, 18, 5, false},
        {"LUMINARIA LED %2 %1W", "12|18|24|36|40", "SOBREPOR QUADRADA|EMBUTIR REDONDA|TUBULAR T8 6500K|SLIM 4000K",
         "94054090", "1300500", "UN", 27, 210, false, Familia::ST, 18, 10, false},
        {"LUVA DE PROTECAO %2 TAM %1", "P|M|G|XG", "NITRILICA VERDE|LATEX AMARELA|VAQUETA", "40151900", nullptr, "PR",
         3.4, 19, false, Familia::Tributado, 7, 0, false},
        {"PNEU PARA CARRINHO DE MAO %1 %2", "3.25-8|3.50-8|4.00-8", "COM CAMARA|MACICO", "40119090", "1600100", "UN",
         35, 120, false, Familia::STAnterior, 18, 0, true},
        {"GRAXA %2 %1G", "170|500|1000", "LITIO MULTIUSO|CALCIO AZUL|GRAFITADA", "27101932", "0600900", "UN", 11, 64,
         false, Familia::STAnterior, 18, 0, true},
    };
    n = int(sizeof f / sizeof f[0]);
    return f;
}

// One of the '|'-separated choices of a list.
inline QString Uma(Sorteio& s, const char* lista)
{
    const QStringList l = QString::fromLatin1(lista).split(u'|');
    return l[s.Ate(int(l.size()))];
}

} // namespace variada

// Fills nfe's items (after those it has) up to itens, each as above, and sets the note's totals,
// its payments and its carrier's volume from them. The header (ide, parties) is the caller's.
inline void PreencherItensVariados(TNFe& nfe, int itens, std::uint64_t semente = 20240315)
{
    using namespace variada;
    Sorteio s(semente);
    int nFamilias = 0;
    const Familia* familias = Familias(nFamilias);
    static const char* const cfopTributado[] = {"5102", "5101", "5102", "5102"};
    TICMSTot t;
    for (int i = nfe.Det.Count() + 1; i <= itens; ++i) {
        const Familia& f = familias[s.Ate(nFamilias)];
        TDetCollectionItem& d = nfe.Det.Add();
        TProd& p = d.Prod;
        p.nItem = i;
        p.cProd = QStringLiteral("%1-%2").arg(QString::fromLatin1(f.ncm).left(4)).arg(1000 + s.Ate(89000));
        p.cEAN = s.Ate(4) == 0 ? QStringLiteral("SEM GTIN") : Gtin13(s);
        p.cEANTrib = p.cEAN;
        p.xProd = QString::fromLatin1(f.descricao).arg(Uma(s, f.medidas), Uma(s, f.tipos));
        p.NCM = QString::fromLatin1(f.ncm);
        if (f.cest)
            p.CEST = QString::fromLatin1(f.cest);
        p.uCom = p.uTrib = QString::fromLatin1(f.unidade);
        const double q = f.fracionado ? (10 + s.Ate(24000)) / 100.0 : double(1 + s.Ate(s.Ate(3) == 0 ? 200 : 24));
        // A price of the catalogue: up to four places for what is sold by weight or length.
        const double unitario = f.fracionado
                                    ? std::round((f.precoMin + (f.precoMax - f.precoMin) * s.Ate(10000) / 10000.0) * 1e4) / 1e4
                                    : Centavos(f.precoMin + (f.precoMax - f.precoMin) * s.Ate(10000) / 10000.0);
        p.qCom = p.qTrib = q;
        p.vUnCom = p.vUnTrib = unitario;
        const double bruto = Centavos(q * unitario);
        p.vProd = bruto;
        double desconto = 0, frete = 0;
        if (s.Ate(5) == 0)
            desconto = Centavos(bruto * (2 + s.Ate(9)) / 100.0);
        if (s.Ate(3) == 0)
            frete = Centavos(bruto * (1 + s.Ate(4)) / 100.0);
        p.vDesc = desconto;
        p.vFrete = frete;
        p.IndTot = itSomaTotalNFe;
        if (s.Ate(4) == 0) {
            p.xPed = QStringLiteral("PC%1").arg(40000 + s.Ate(9000));
            p.nItemPed = QString::number(1 + s.Ate(40));
        }
        if (s.Ate(6) == 0)
            d.infAdProd = QStringLiteral("LOTE %1 FAB %2/2024").arg(100 + s.Ate(900)).arg(1 + s.Ate(12), 2, 10, QLatin1Char('0'));

        TImposto& imp = d.Imposto;
        const double base = Centavos(bruto - desconto + frete);
        double ipi = 0;
        if (f.ipi > 0) {
            imp.IPI.CST = ipi50;
            imp.IPI.cEnq = QStringLiteral("999");
            imp.IPI.vBC = base;
            imp.IPI.pIPI = f.ipi;
            imp.IPI.vIPI = ipi = Centavos(base * f.ipi / 100.0);
        }
        TICMS& icms = imp.ICMS;
        icms.orig = s.Ate(7) == 0 ? oeEstrangeiraAdquiridaBrasil : oeNacional;
        icms.modBC = dbiValorOperacao;
        double st = 0;
        switch (f.icms) {
        case Familia::Tributado:
            icms.CST = cst00;
            icms.vBC = base;
            icms.pICMS = f.aliquota;
            icms.vICMS = Centavos(base * f.aliquota / 100.0);
            p.CFOP = QString::fromLatin1(cfopTributado[s.Ate(4)]);
            break;
        case Familia::Reduzido:
            icms.CST = cst20;
            icms.pRedBC = 33.33;
            icms.vBC = Centavos(base * (100 - 33.33) / 100.0);
            icms.pICMS = f.aliquota;
            icms.vICMS = Centavos(double(icms.vBC) * f.aliquota / 100.0);
            p.CFOP = QStringLiteral("5102");
            break;
        case Familia::ST: {
            icms.CST = cst10;
            icms.vBC = base;
            icms.pICMS = f.aliquota;
            icms.vICMS = Centavos(base * f.aliquota / 100.0);
            icms.modBCST = dbisMargemValorAgregado;
            icms.pMVAST = 35 + s.Ate(30);
            icms.vBCST = Centavos((base + ipi) * (100 + double(icms.pMVAST)) / 100.0);
            icms.pICMSST = 18;
            icms.vICMSST = st = std::max(0.0, Centavos(double(icms.vBCST) * 0.18 - double(icms.vICMS)));
            p.CFOP = QStringLiteral("5401");
            break;
        }
        case Familia::STAnterior:
            icms.CST = cst60;
            p.CFOP = QStringLiteral("5405");
            break;
        }
        TPIS& pis = imp.PIS;
        TCOFINS& cofins = imp.COFINS;
        if (f.monofasico) {
            pis.CST = pis04;
            cofins.CST = cof04;
        } else {
            pis.CST = pis01;
            pis.vBC = cofins.vBC = base;
            pis.pPIS = 1.65;
            cofins.pCOFINS = 7.6;
            pis.vPIS = Centavos(base * 0.0165);
            cofins.vCOFINS = Centavos(base * 0.076);
        }
        imp.vTotTrib = Centavos(base * (24 + s.Ate(120) / 10.0) / 100.0);

        t.vBC += icms.vBC;
        t.vICMS += icms.vICMS;
        t.vBCST += icms.vBCST;
        t.vST += st;
        t.vProd += bruto;
        t.vFrete += frete;
        t.vDesc += desconto;
        t.vIPI += ipi;
        t.vPIS += pis.vPIS;
        t.vCOFINS += cofins.vCOFINS;
        t.vTotTrib += imp.vTotTrib;
    }
    // (each sum rounded to cents once, as the note carries it)
    for (Currency* v : {&t.vBC, &t.vICMS, &t.vBCST, &t.vST, &t.vProd, &t.vFrete, &t.vDesc, &t.vIPI, &t.vPIS,
                        &t.vCOFINS, &t.vTotTrib})
        *v = Centavos(double(*v));
    t.vNF = Centavos(double(t.vProd) - double(t.vDesc) + double(t.vST) + double(t.vFrete) + double(t.vIPI));
    nfe.Total.ICMSTot = t;
    nfe.pag.Clear();
    TpagCollectionItem& pg = nfe.pag.Add();
    pg.tPag = fpDuplicataMercantil;
    pg.vPag = t.vNF;
}

} // namespace bench
