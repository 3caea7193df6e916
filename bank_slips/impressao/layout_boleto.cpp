#include "bank_slips/impressao/layout_boleto.h"

#include <functional>

namespace boleto_impressao {

using namespace zel::report;

namespace {

using Leitor = std::function<QString(const BoletoImpresso&)>;
using Dados = std::shared_ptr<const QList<BoletoImpresso>>;

Fonte fonte(double pontos, bool negrito = false)
{
    Fonte f;
    f.pontos = pontos;
    f.negrito = negrito;
    return f;
}

const Fonte kRotulo = fonte(5.5);
const Fonte kValor = fonte(8);
const Fonte kValorNegrito = fonte(8, true);
const Fonte kMiudo = fonte(6.5);

// Draws one report's boxes: every value is read from the slip of the record being printed.
class Desenho {
public:
    Desenho(Banda& banda, Relatorio& rel, Dados dados) : b_(banda), rel_(rel), d_(std::move(dados)) {}

    // A caption at the top-left of a box and its value at the bottom.
    void celula(double x, double y, double w, double h, const QString& rotulo, Leitor valor,
                const Fonte& f = kValor, Alinhamento al = Alinhamento::Esquerda) const
    {
        if (!rotulo.isEmpty())
            b_.rotulo(x + 0.8, y + 0.3, w - 1.6, 2.6, rotulo, kRotulo);
        if (valor)
            campo(x + 0.8, y + h - 4.0, w - 1.6, 3.7, std::move(valor), f, al);
    }
    Elemento& campo(double x, double y, double w, double h, Leitor valor, const Fonte& f = kValor,
                    Alinhamento al = Alinhamento::Esquerda) const
    {
        Dados d = d_;
        Relatorio* rel = &rel_;
        Elemento& e = b_.campo(x, y, w, h, [d, rel, valor] {
            const int i = rel->registroAtual();
            return i >= 0 && i < d->size() ? valor(d->at(i)) : QString();
        }, f, al);
        e.ajustaFonte = true;
        return e;
    }
    // A text of several lines filled for each slip (messages, addresses, orientation lines).
    void memo(const QString& nome, double x, double y, double w, double h, Leitor valor, const Fonte& f,
              Alinhamento al = Alinhamento::Esquerda)
    {
        Elemento& e = b_.memo(x, y, w, h, QString(), f, false);
        e.nome = nome;
        e.alinhamento = al;
        memos_.push_back({nome, std::move(valor)});
    }
    void logo(const QString& nome, double x, double y, double w, double h)
    {
        Elemento& e = b_.imagem(x, y, w, h, QImage());
        e.nome = nome;
        logos_.push_back(nome);
    }
    void hLinha(double x1, double x2, double y, double largura = 0.2) const
    {
        Caneta c;
        c.largura = largura;
        b_.linha(x1, y, x2, y, c);
    }
    void vLinha(double x, double y1, double y2) const { b_.linha(x, y1, x, y2); }
    void corte(double x1, double x2, double y) const
    {
        Caneta c;
        c.pontilhada = true;
        c.largura = 0.2;
        b_.linha(x1, y, x2, y, c);
    }
    void vCorte(double x, double y1, double y2) const
    {
        Caneta c;
        c.pontilhada = true;
        c.largura = 0.2;
        b_.linha(x, y1, x, y2, c);
    }
    Banda& banda() const { return b_; }

    // Before each print: the memos and logos of the current slip; `extra` may leave the band out.
    void instalar(std::function<void(const BoletoImpresso&, Banda&, bool&)> extra = {})
    {
        Dados d = d_;
        Relatorio* rel = &rel_;
        auto memos = memos_;
        auto logos = logos_;
        b_.aoImprimir = [d, rel, memos, logos, extra](Banda& b, bool& imprimir) {
            const int i = rel->registroAtual();
            if (i < 0 || i >= d->size()) {
                imprimir = false;
                return;
            }
            const BoletoImpresso& bol = d->at(i);
            for (const auto& [nome, leitor] : memos)
                if (Elemento* e = b.elemento(nome))
                    e->texto = leitor(bol);
            for (const QString& nome : logos)
                if (Elemento* e = b.elemento(nome))
                    e->imagem = bol.Logo;
            if (extra)
                extra(bol, b, imprimir);
        };
    }

private:
    Banda& b_;
    Relatorio& rel_;
    Dados d_;
    std::vector<std::pair<QString, Leitor>> memos_;
    std::vector<QString> logos_;
};

constexpr double kLargura = 203.0;   // A4 less 4 mm left and 3 mm right
constexpr double kDireita = 150.0;   // the right-hand column of the receipt and the slip
constexpr double kLinha = 7.4;

// The header of a part: logo, bank box and, on the right, the digitable line or a caption.
void cabecalho(Desenho& g, const QString& nomeLogo, double x0, double y0, double largura, bool linhaDigitavel,
               const QString& legenda, double larguraLogo = 38.0)
{
    g.logo(nomeLogo, x0, y0 + 1, larguraLogo, 8);
    g.vLinha(x0 + larguraLogo + 2, y0 + 2, y0 + 10);
    g.campo(x0 + larguraLogo + 2, y0 + 3.5, 20, 6, [](const BoletoImpresso& b) { return b.CaixaBanco; },
            fonte(13, true), Alinhamento::Centro);
    g.vLinha(x0 + larguraLogo + 22, y0 + 2, y0 + 10);
    const double xl = x0 + larguraLogo + 23;
    if (linhaDigitavel)
        g.campo(xl, y0 + 4.5, x0 + largura - xl, 5, [](const BoletoImpresso& b) { return b.LinhaDigitavel; },
                fonte(10.5, true), Alinhamento::Direita);
    else
        g.banda().rotulo(xl, y0 + 4.5, x0 + largura - xl, 5, legenda, fonte(10, true), Alinhamento::Direita);
    g.hLinha(x0, x0 + largura, y0 + 10, 0.5);
}

// The grid shared by the payer's receipt and the compensation slip, from y0 down to y0 + 96.
void grade(Desenho& g, double y0)
{
    const double W = kLargura, R = kDireita;
    const Alinhamento dir = Alinhamento::Direita;
    double y = y0 + 10;
    // payment place and due date
    g.memo(QStringLiteral("LocalPagamento"), 0.8, y + 2.8, R - 1.6, 4.4,
           [](const BoletoImpresso& b) { return b.LocalPagamento; }, kValor);
    g.celula(0, y, R, kLinha, QStringLiteral("Local de Pagamento"), {});
    g.celula(R, y, W - R, kLinha, QStringLiteral("Vencimento"), [](const BoletoImpresso& b) { return b.Vencimento; },
             kValorNegrito, dir);
    g.hLinha(0, W, y + kLinha);
    // beneficiary
    y += kLinha;
    g.celula(0, y, R, 10, QStringLiteral("Beneficiário"), {});
    g.campo(0.8, y + 2.8, R - 1.6, 3.6, [](const BoletoImpresso& b) { return b.LinhaCedente; });
    g.memo(QStringLiteral("EnderecoCedente"), 0.8, y + 6.4, R - 1.6, 3.4,
           [](const BoletoImpresso& b) { return b.EnderecoCedente; }, kMiudo);
    g.celula(R, y, W - R, 10, QStringLiteral("Agência / Código Beneficiário"),
             [](const BoletoImpresso& b) { return b.CodigoCedente; }, kValor, dir);
    g.hLinha(0, W, y + 10);
    // document row
    y += 10;
    struct Caixa {
        double x, w;
        const char* rotulo;
        Leitor valor;
    };
    const Caixa documento[] = {
        {0, 30, "Data do Documento", [](const BoletoImpresso& b) { return b.DataDocumento; }},
        {30, 40, "Número do Documento", [](const BoletoImpresso& b) { return b.NumeroDocumento; }},
        {70, 22, "Espécie Doc.", [](const BoletoImpresso& b) { return b.EspecieDoc; }},
        {92, 14, "Aceite", [](const BoletoImpresso& b) { return b.Aceite; }},
        {106, R - 106, "Data do Processamento", [](const BoletoImpresso& b) { return b.DataProcessamento; }},
    };
    for (const Caixa& c : documento) {
        g.celula(c.x, y, c.w, kLinha, QString::fromUtf8(c.rotulo), c.valor, kValor, Alinhamento::Centro);
        if (c.x > 0)
            g.vLinha(c.x, y, y + kLinha);
    }
    g.celula(R, y, W - R, kLinha, QStringLiteral("Nosso Número"), [](const BoletoImpresso& b) { return b.NossoNumero; },
             kValor, dir);
    g.hLinha(0, W, y + kLinha);
    // bank-use row (the bank-use value stays hidden, as on the bank's form)
    y += kLinha;
    const Caixa banco[] = {
        {0, 30, "Uso do Banco", {}},
        {30, 20, "Carteira", [](const BoletoImpresso& b) { return b.Carteira; }},
        {50, 20, "Espécie Moeda", [](const BoletoImpresso& b) { return b.EspecieMoeda; }},
        {70, 36, "Quantidade", {}},
        {106, R - 106, "Valor", {}},
    };
    for (const Caixa& c : banco) {
        g.celula(c.x, y, c.w, kLinha, QString::fromUtf8(c.rotulo), c.valor, kValor, Alinhamento::Centro);
        if (c.x > 0)
            g.vLinha(c.x, y, y + kLinha);
    }
    g.celula(R, y, W - R, kLinha, QStringLiteral("( = ) Valor do Documento"),
             [](const BoletoImpresso& b) { return b.Valor; }, kValorNegrito, dir);
    g.hLinha(0, W, y + kLinha);
    // instructions and the amounts the bank fills in
    y += kLinha;
    g.celula(0, y, R, kLinha, QStringLiteral("Instruções (Texto de responsabilidade do beneficiário.)"), {});
    g.memo(QStringLiteral("Mensagens"), 0.8, y + 3.2, R - 1.6, 5 * kLinha - 3.6,
           [](const BoletoImpresso& b) { return b.Mensagens.join(QLatin1Char('\n')); }, fonte(7.5));
    const char* valores[] = {"( - ) Desconto / Abatimento", "( - ) Outras Deduções", "( + ) Mora / Multa / Juros",
                             "( + ) Outros Acréscimos", "( = ) Valor Cobrado"};
    for (int i = 0; i < 5; ++i) {
        g.celula(R, y + i * kLinha, W - R, kLinha, QString::fromUtf8(valores[i]), {});
        g.hLinha(R, W, y + (i + 1) * kLinha);
    }
    g.vLinha(R, y0 + 10, y + 5 * kLinha);
    // payer and guarantor
    y += 5 * kLinha;
    g.banda().rotulo(0.8, y + 0.6, 12, 3, QStringLiteral("Pagador:"), kRotulo);
    g.campo(13, y + 0.4, 110, 3.6, [](const BoletoImpresso& b) { return b.NomeSacado; }, kValor);
    g.campo(13, y + 4.0, 137, 3.4, [](const BoletoImpresso& b) { return b.EnderecoSacado; }, kMiudo);
    g.banda().rotulo(R + 0.8, y + 0.6, 20, 3, QStringLiteral("CPF / CNPJ"), kRotulo);
    g.campo(R + 0.8, y + 3.0, W - R - 1.6, 3.6, [](const BoletoImpresso& b) { return b.CNPJCPFSacado; }, kValor);
    g.banda().rotulo(0.8, y + 8.2, 12, 2.6, QStringLiteral("Sacador/"), kRotulo);
    g.banda().rotulo(0.8, y + 10.6, 12, 2.6, QStringLiteral("Avalista:"), kRotulo);
    g.campo(13, y + 8.0, 137, 3.4, [](const BoletoImpresso& b) { return b.Avalista; }, kMiudo);
    g.campo(13, y + 11.2, 137, 3.4, [](const BoletoImpresso& b) { return b.EnderecoAvalista; }, kMiudo);
    g.banda().rotulo(R + 0.8, y + 11.2, 30, 2.6, QStringLiteral("Código de Baixa"), kRotulo);
    g.hLinha(0, W, y + 14.8, 0.5);
}

// The delivery receipt (only for the layout with delivery), 50 mm.
void comprovanteEntrega(Desenho& g)
{
    const double W = kLargura;
    cabecalho(g, QStringLiteral("LogoEntrega"), 0, 0, W, false, QStringLiteral("Comprovante de Entrega"));
    double y = 10;
    g.celula(0, y, 100, kLinha, QStringLiteral("Beneficiário"), [](const BoletoImpresso& b) { return b.LinhaCedente; });
    g.celula(100, y, 50, kLinha, QStringLiteral("Agencia / Codigo Beneficiário"),
             [](const BoletoImpresso& b) { return b.CodigoCedente; });
    g.celula(150, y, W - 150, kLinha, QStringLiteral("Nosso Número"), [](const BoletoImpresso& b) { return b.NossoNumero; },
             kValor, Alinhamento::Direita);
    g.vLinha(100, y, y + kLinha);
    g.vLinha(150, y, y + kLinha);
    g.hLinha(0, W, y + kLinha);
    y += kLinha;
    g.celula(0, y, 80, kLinha, QStringLiteral("Pagador"), [](const BoletoImpresso& b) { return b.NomeSacado; });
    g.celula(80, y, 25, kLinha, QStringLiteral("Vencimento"), [](const BoletoImpresso& b) { return b.Vencimento; },
             kValorNegrito, Alinhamento::Centro);
    g.celula(105, y, 30, kLinha, QStringLiteral("Número do Documento"),
             [](const BoletoImpresso& b) { return b.NumeroDocumento; }, kValor, Alinhamento::Centro);
    g.celula(135, y, 15, kLinha, QStringLiteral("Espécie"), [](const BoletoImpresso&) { return QStringLiteral("R$"); },
             kValor, Alinhamento::Centro);
    g.celula(150, y, W - 150, kLinha, QStringLiteral("Valor do Documento"),
             [](const BoletoImpresso& b) { return b.ValorSempre; }, kValorNegrito, Alinhamento::Direita);
    for (double x : {80.0, 105.0, 135.0, 150.0})
        g.vLinha(x, y, y + kLinha);
    g.hLinha(0, W, y + kLinha);
    y += kLinha;
    g.celula(0, y, 105, kLinha, QStringLiteral("Local de Pagamento"),
             [](const BoletoImpresso& b) { return b.LocalPagamento; }, kMiudo);
    g.celula(105, y, 35, kLinha, QStringLiteral("Data do Processamento"),
             [](const BoletoImpresso& b) { return b.DataProcessamento; }, kValor, Alinhamento::Centro);
    g.vLinha(105, y, y + kLinha);
    g.vLinha(140, y, 49);
    g.hLinha(0, 140, y + kLinha);
    // reasons for not delivering, ticked by the courier
    g.banda().rotulo(141, y + 0.4, W - 142, 2.8, QStringLiteral("Motivo de nao entrega. (Para uso da empresa entregadora)"),
                     fonte(5.5, true));
    const char* motivos[] = {"[   ] Mudou-se", "[   ] Recusado", "[   ] Desconhecido", "[   ] Ausente",
                             "[   ] Não procurado", "[   ] Falecido", "[   ] Não existe nº. indicado",
                             "[   ] Endereço insuficiente", "[   ] Outros (anotar no verso)"};
    for (int i = 0; i < 9; ++i) {
        const int col = i < 5 ? 0 : 1;
        const int lin = i < 5 ? i : i - 5;
        g.banda().rotulo(141 + col * 31, y + 4.0 + lin * 3.3, 31, 3, QString::fromUtf8(motivos[i]), fonte(5.5));
    }
    y += kLinha;
    g.banda().rotulo(0.8, y + 0.8, 40, 3, QStringLiteral("Recebemos o Titulo "), kMiudo);
    g.banda().rotulo(0.8, y + 3.8, 40, 3, QStringLiteral("com as características acima"), kMiudo);
    g.celula(42, y, 30, 8, QStringLiteral("Data"), {});
    g.celula(72, y, 68, 8, QStringLiteral("Assinatura"), {});
    g.vLinha(42, y, y + 16.8);
    g.vLinha(72, y, y + 16.8);
    g.hLinha(42, 140, y + 8);
    g.celula(42, y + 8, 30, 8.8, QStringLiteral("Data"), {});
    g.celula(72, y + 8, 68, 8.8, QStringLiteral("Assinatura"), {});
    g.hLinha(0, W, 49);
    g.corte(0, W, 49.8);
}

// The payer's receipt, 110.9 mm (419 px).
void reciboPagador(Desenho& g)
{
    cabecalho(g, QStringLiteral("LogoRecibo"), 0, 0, kLargura, false, QStringLiteral("Recibo do Pagador"));
    grade(g, 0);
    const double y = 96;
    g.banda().rotulo(kDireita + 0.8, y + 0.6, kLargura - kDireita, 2.8, QStringLiteral("Autenticação Mecânica"), kRotulo);
    g.banda().rotulo(0.8, y + 1.0, 60, 2.8, QStringLiteral("Recebimento através do cheque número"), fonte(6));
    g.banda().rotulo(70, y + 1.0, 30, 2.8, QStringLiteral("do banco."), fonte(6));
    g.banda().rotulo(0.8, y + 3.8, 42, 2.8, QStringLiteral("Esta quitação só terá validade após o "), fonte(6));
    g.banda().rotulo(42.5, y + 3.8, 60, 2.8, QStringLiteral("pagamento do cheque pelo banco sacado."), fonte(6));
    Caneta c;
    c.largura = 0.2;
    Elemento& linha = g.banda().linha(0, y + 7.6, kLargura, y + 7.6, c);
    linha.nome = QStringLiteral("LinhaOrientacoes");
    g.memo(QStringLiteral("Orientacoes"), 0, y + 8.0, kLargura, 6.6,
           [](const BoletoImpresso& b) { return b.Orientacoes.join(QLatin1Char('\n')); }, fonte(6), Alinhamento::Centro);
}

// The compensation slip with the bar code, 124.9 mm (472 px).
void fichaCompensacao(Desenho& g)
{
    g.corte(0, kLargura, 1.5);
    cabecalho(g, QStringLiteral("LogoFicha"), 0, 4, kLargura, true, QString());
    grade(g, 4);
    const double y = 100;
    g.banda().rotulo(110, y + 0.6, kLargura - 110, 2.8, QStringLiteral("Autenticação Mecânica - Ficha de Compensação"),
                     fonte(6, true), Alinhamento::Direita);
    // 103 mm x 13 mm, Interleaved 2 of 5, the data drawn as it is
    Elemento& barras = g.campo(0, y + 3.0, 103, 13, [](const BoletoImpresso& b) { return b.CodigoBarras; });
    barras.tipo = TipoElemento::CodigoBarras;
    barras.codigo = TipoCodigoBarras::Intercalado2de5;
    barras.nome = QStringLiteral("CodigoBarras");
    barras.ajustaFonte = false;
    g.corte(0, kLargura, 122);
}

} // namespace

std::unique_ptr<Relatorio> MontarLayoutBoleto(const QList<BoletoImpresso>& Boletos, bool Entrega,
                                              const QString& SoftwareHouse, const QString& Titulo)
{
    auto rel = std::make_unique<Relatorio>();
    rel->info.titulo = Titulo;
    rel->pagina.margemEsquerda = 4;
    rel->pagina.margemSuperior = 5;
    rel->pagina.margemDireita = 3;
    rel->pagina.margemInferior = 5;
    auto dados = std::make_shared<const QList<BoletoImpresso>>(Boletos);
    rel->registros(int(Boletos.size()));

    // one page per slip: the detail only starts the page, its children hold the parts
    Banda& pagina = rel->detalhe(0);
    pagina.nome = QStringLiteral("Boleto");
    pagina.novaPaginaAntes = true;

    Banda& entrega = pagina.filha(50);
    entrega.nome = QStringLiteral("RLBand4");
    Desenho de(entrega, *rel, dados);
    comprovanteEntrega(de);
    de.instalar([Entrega](const BoletoImpresso&, Banda&, bool& imprimir) { imprimir = Entrega; });

    Banda& recibo = pagina.filha(px(419));
    recibo.nome = QStringLiteral("RLBand1");
    Desenho dr(recibo, *rel, dados);
    reciboPagador(dr);
    dr.instalar([](const BoletoImpresso& b, Banda& banda, bool&) {
        // the line above the orientation lines only when there is one
        if (Elemento* e = banda.elemento(QStringLiteral("LinhaOrientacoes")))
            e->visivel = !b.Orientacoes.isEmpty();
    });

    Banda& ficha = pagina.filha(px(472));
    ficha.nome = QStringLiteral("RLBand2");
    Desenho df(ficha, *rel, dados);
    fichaCompensacao(df);
    df.instalar();

    if (!SoftwareHouse.trimmed().isEmpty()) {
        Camada& lado = rel->camada(0, 0, 4, 297);
        Elemento& e = lado.rotulo(2 - 75, 148.5 - 1.5, 150, 3, SoftwareHouse, fonte(6), Alinhamento::Centro);
        e.rotacao = 90;
    }
    return rel;
}

std::unique_ptr<Relatorio> MontarBoletoCarne(const QList<BoletoImpresso>& Boletos, const QString& Titulo)
{
    auto rel = std::make_unique<Relatorio>();
    rel->info.titulo = Titulo;
    rel->pagina.margemEsquerda = 5;
    rel->pagina.margemSuperior = 2;
    rel->pagina.margemDireita = 5;
    rel->pagina.margemInferior = 0;
    auto dados = std::make_shared<const QList<BoletoImpresso>>(Boletos);
    rel->registros(int(Boletos.size()));

    Banda& b = rel->detalhe(px(376));
    b.nome = QStringLiteral("RLBand3");
    Desenho g(b, *rel, dados);
    const Alinhamento dir = Alinhamento::Direita;
    const double h = 7.0;

    // the stub, kept by the payer
    const double S = 46;
    g.logo(QStringLiteral("LogoCanhoto"), 0, 0.5, 22, 8);
    g.campo(22, 2.5, S - 22, 6, [](const BoletoImpresso& x) { return x.CaixaBanco; }, fonte(11, true), Alinhamento::Centro);
    g.hLinha(0, S, 9, 0.5);
    struct Linha {
        const char* rotulo;
        Leitor valor;
        bool negrito;
    };
    const Linha canhoto[] = {
        {"Parcela", [](const BoletoImpresso& x) { return x.Parcela; }, false},
        {"Vencimento", [](const BoletoImpresso& x) { return x.Vencimento; }, true},
        {"Agência / Código Beneficiário", [](const BoletoImpresso& x) { return x.CodigoCedente; }, false},
        {"Nosso Número", [](const BoletoImpresso& x) { return x.NossoNumero; }, false},
        {"( = ) Valor do Documento", [](const BoletoImpresso& x) { return x.ValorSempre; }, true},
        {"( - ) Desconto / Abatimento", {}, false},
        {"( + ) Mora / Multa", {}, false},
        {"( = ) Valor Cobrado", {}, false},
    };
    double y = 9;
    for (const Linha& l : canhoto) {
        g.celula(0, y, S, h, QString::fromUtf8(l.rotulo), l.valor, l.negrito ? kValorNegrito : kValor, dir);
        y += h;
        g.hLinha(0, S, y);
    }
    g.banda().rotulo(0.8, y + 0.3, S - 1.6, 2.6, QStringLiteral("Pagador"), kRotulo);
    g.campo(0.8, y + 3.0, S - 1.6, 3.4, [](const BoletoImpresso& x) { return x.NomeSacado; }, kMiudo);
    g.campo(0.8, y + 6.4, S - 1.6, 3.4, [](const BoletoImpresso& x) { return x.CNPJCPFSacado; }, kMiudo);
    y += 10.5;
    g.hLinha(0, S, y);
    g.banda().rotulo(0.8, y + 1.0, S - 1.6, 3.4, QStringLiteral("Recibo do Pagador"), fonte(8, true));
    g.banda().rotulo(0.8, y + 5.0, S - 1.6, 3.0, QStringLiteral("Autenticar no Verso"), fonte(6));
    g.vCorte(S + 2, 0, px(376) - 1);

    // the compensation slip
    const double X = S + 4, W = 200, R = 160;
    cabecalho(g, QStringLiteral("LogoFicha"), X, -1, W - X, true, QString(), 30);
    y = 9;
    g.celula(X, y, 130 - X, h, QStringLiteral("Local de Pagamento"), [](const BoletoImpresso& x) { return x.LocalPagamento; },
             kMiudo);
    g.celula(130, y, R - 130, h, QStringLiteral("Parcela"), [](const BoletoImpresso& x) { return x.Parcela; }, kValor,
             Alinhamento::Centro);
    g.celula(R, y, W - R, h, QStringLiteral("Vencimento"), [](const BoletoImpresso& x) { return x.Vencimento; },
             kValorNegrito, dir);
    g.vLinha(130, y, y + h);
    g.hLinha(X, W, y + h);
    y += h;
    g.celula(X, y, R - X, 9, QStringLiteral("Beneficiário"), {});
    g.campo(X + 0.8, y + 2.6, R - X - 1.6, 3.4, [](const BoletoImpresso& x) { return x.LinhaCedente; }, kValor);
    g.campo(X + 0.8, y + 5.6, R - X - 1.6, 3.2, [](const BoletoImpresso& x) { return x.EnderecoCedenteLinha; }, kMiudo);
    g.celula(R, y, W - R, 9, QStringLiteral("Agência / Código Beneficiário"),
             [](const BoletoImpresso& x) { return x.CodigoCedente; }, kValor, dir);
    g.hLinha(X, W, y + 9);
    y += 9;
    struct Caixa {
        double x, w;
        const char* rotulo;
        Leitor valor;
    };
    const Caixa documento[] = {
        {X, 75 - X, "Data do Documento", [](const BoletoImpresso& x) { return x.DataDocumento; }},
        {75, 27, "Número do Documento", [](const BoletoImpresso& x) { return x.NumeroDocumento; }},
        {102, 14, "Espécie Doc.", [](const BoletoImpresso& x) { return x.EspecieDoc; }},
        {116, 10, "Aceite", [](const BoletoImpresso& x) { return x.Aceite; }},
        {126, R - 126, "Data do Processamento", [](const BoletoImpresso& x) { return x.DataProcessamentoCarne; }},
    };
    for (const Caixa& c : documento) {
        g.celula(c.x, y, c.w, h, QString::fromUtf8(c.rotulo), c.valor, kValor, Alinhamento::Centro);
        if (c.x > X)
            g.vLinha(c.x, y, y + h);
    }
    g.celula(R, y, W - R, h, QStringLiteral("Nosso Número"), [](const BoletoImpresso& x) { return x.NossoNumero; },
             kValor, dir);
    g.hLinha(X, W, y + h);
    y += h;
    const Caixa banco[] = {
        {X, 72 - X, "Uso do Banco", {}},
        {72, 15, "Carteira", [](const BoletoImpresso& x) { return x.Carteira; }},
        {87, 15, "Espécie", [](const BoletoImpresso&) { return QStringLiteral("R$"); }},
        {102, 24, "Quantidade", {}},
        {126, R - 126, "Valor", {}},
    };
    for (const Caixa& c : banco) {
        g.celula(c.x, y, c.w, h, QString::fromUtf8(c.rotulo), c.valor, kValor, Alinhamento::Centro);
        if (c.x > X)
            g.vLinha(c.x, y, y + h);
    }
    g.celula(R, y, W - R, h, QStringLiteral("( = ) Valor do Documento"),
             [](const BoletoImpresso& x) { return x.ValorSempre; }, kValorNegrito, dir);
    g.hLinha(X, W, y + h);
    y += h;
    g.celula(X, y, R - X, h, QStringLiteral("Instruções (Texto de responsabilidade do beneficiário.)"), {});
    g.memo(QStringLiteral("Mensagens"), X + 0.8, y + 3.0, R - X - 1.6, 3 * h - 3.2,
           [](const BoletoImpresso& x) { return x.Mensagens.join(QLatin1Char('\n')); }, fonte(6.5));
    const char* valores[] = {"( - ) Desconto / Abatimento", "( + ) Mora / Multa", "( = ) Valor Cobrado"};
    for (int i = 0; i < 3; ++i) {
        g.celula(R, y + i * h, W - R, h, QString::fromUtf8(valores[i]), {});
        g.hLinha(R, W, y + (i + 1) * h);
    }
    g.vLinha(R, 9, y + 3 * h);
    y += 3 * h;
    g.memo(QStringLiteral("Cedente"), X + 0.8, y + 0.4, W - X - 1.6, 3.0,
           [](const BoletoImpresso& x) { return x.CedenteCarne; }, fonte(5.5));
    g.hLinha(X, W, y + 3.6);
    y += 3.6;
    g.banda().rotulo(X + 0.8, y + 0.4, 12, 2.6, QStringLiteral("Pagador"), kRotulo);
    g.campo(X + 13, y + 0.3, 100, 3.4, [](const BoletoImpresso& x) { return x.NomeSacado; }, kValor);
    g.campo(X + 13, y + 3.6, 100, 3.0, [](const BoletoImpresso& x) { return x.EnderecoSacadoCarne1; }, kMiudo);
    g.campo(X + 13, y + 6.5, 100, 3.0, [](const BoletoImpresso& x) { return x.EnderecoSacadoCarne2; }, kMiudo);
    g.campo(X + 13, y + 9.4, 100, 3.0,
            [](const BoletoImpresso& x) { return QStringLiteral("CPF/CNPJ: ") + x.CNPJCPFSacado; }, kMiudo);
    g.banda().rotulo(X + 0.8, y + 12.6, 30, 2.6, QStringLiteral("Sacador/Avalista:"), kRotulo);
    g.banda().rotulo(R + 0.8, y + 12.6, W - R - 1.6, 2.6, QStringLiteral("Código de Baixa"), kRotulo);
    g.hLinha(X, W, y + 15.4, 0.5);
    y += 15.4;
    g.banda().rotulo(R - 40, y + 0.5, W - R + 40, 2.6, QStringLiteral("Autenticação Mecânica"), kRotulo, dir);
    g.banda().rotulo(R - 40, y + 3.2, W - R + 40, 3.2, QStringLiteral("Ficha de Compensação"), fonte(7, true), dir);
    Elemento& barras = g.campo(X, y + 1.0, 103, 13, [](const BoletoImpresso& x) { return x.CodigoBarras; });
    barras.tipo = TipoElemento::CodigoBarras;
    barras.codigo = TipoCodigoBarras::Intercalado2de5;
    barras.nome = QStringLiteral("CodigoBarras");
    barras.ajustaFonte = false;
    g.memo(QStringLiteral("Orientacoes"), X + 105, y + 7.0, W - X - 105, 7.0,
           [](const BoletoImpresso& x) { return x.Orientacoes.join(QLatin1Char('\n')); }, fonte(5.5), dir);
    g.corte(0, W, px(376) - 0.6);
    g.instalar();
    return rel;
}

} // namespace boleto_impressao
