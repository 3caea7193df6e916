// Lays a report out into pages (see relatorio.h for the page flow).
#include "platform/report/documento.h"
#include "platform/report/codigo_barras.h"
#include "platform/text/texto.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace zel::report {

namespace {

// Text is measured on a 1200 dpi device with hinting off, so a layout does not depend on the
// screen and the printed widths match the PDF's.
constexpr double kDpiMedida = 1200.0;

QImage& dispositivoMedida() {
    static QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = int(std::lround(kDpiMedida / 0.0254));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}

constexpr double kMmPorPonto = 25.4 / kDpiMedida;
constexpr int kMaxPaginas = 20000;

struct Metrica {
    QFontMetricsF fm;
    explicit Metrica(const Fonte& f) : fm(fonteQt(f), &dispositivoMedida()) {}
    double largura(const QString& s) const { return fm.horizontalAdvance(s) * kMmPorPonto; }
    double alturaLinha() const { return fm.height() * kMmPorPonto; }
};

// Cuts a word wider than the line into pieces no wider than `largura` mm, in one pass over its
// characters (a character and the marks that combine with it are never split): each character's
// width is summed and each piece measured once as drawn, so a word of any length takes time
// linear in it. The last piece is returned, to start the line that follows.
QString cortaPalavra(const QString& p, const Metrica& m, double largura, QStringList& saida) {
    QHash<QString, double> larguras;   // a word repeats its characters
    QTextBoundaryFinder g(QTextBoundaryFinder::Grapheme, p);
    qsizetype inicio = 0, pos = 0;
    // The piece [inicio, ate) as drawn may differ from the sum (kerning): backed off by whole
    // characters while it does not fit, keeping at least one.
    const auto corte = [&](qsizetype ate) {
        while (m.largura(p.mid(inicio, ate - inicio)) > largura + 1e-6) {
            g.setPosition(ate);
            const qsizetype antes = g.toPreviousBoundary();
            if (antes <= inicio) break;
            ate = antes;
        }
        return ate;
    };
    double soma = 0;
    for (qsizetype fim = g.toNextBoundary(); fim > 0; fim = g.toNextBoundary()) {
        const QString c = p.mid(pos, fim - pos);
        auto it = larguras.find(c);
        if (it == larguras.end()) it = larguras.insert(c, m.largura(c));
        if (pos > inicio && soma + *it > largura + 1e-6) {
            const qsizetype ate = corte(pos);
            g.setPosition(fim);
            saida << p.mid(inicio, ate - inicio);
            inicio = ate;
            soma = ate < pos ? m.largura(p.mid(ate, pos - ate)) : 0;
        }
        soma += *it;
        pos = fim;
    }
    for (qsizetype ate = corte(pos); ate < pos; ate = corte(pos)) {
        saida << p.mid(inicio, ate - inicio);
        inicio = ate;
    }
    return p.mid(inicio);
}

// Splits text into lines no wider than `largura` mm: at '\n', then between words; a word wider
// than the line is cut between characters.
QStringList quebraLinhas(const QString& texto, const Metrica& m, double largura) {
    QStringList saida;
    const QStringList paragrafos = QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& par : paragrafos) {
        const QStringList palavras = par.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (palavras.isEmpty()) {
            saida << QString();
            continue;
        }
        QString atual;
        for (const QString& p : palavras) {
            const QString tentativa = atual.isEmpty() ? p : atual + QLatin1Char(' ') + p;
            if (m.largura(tentativa) <= largura + 1e-6) {
                atual = tentativa;
                continue;
            }
            if (!atual.isEmpty()) {
                saida << atual;
                atual.clear();
            }
            atual = m.largura(p) > largura + 1e-6 ? cortaPalavra(p, m, largura, saida) : p;
        }
        saida << atual;
    }
    return saida;
}

// Rounded on the decimal text, so an amount stored as 2.675 shows 2,68 as it is written elsewhere.
QString formataNumero(const QVariant& v, int casas) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return v.toString();
    return zel::texto::TextoNumero(d, casas);
}

struct Pendente {   // a system field to fill once the report's page count is known
    int pagina;
    int item;
    QString modelo;
};

class Motor {
public:
    Motor(Relatorio& rel) : rel_(rel) {
        const auto& cfg = rel_.pagina;
        double w = cfg.largura, h = cfg.altura;
        if (cfg.orientacao == Orientacao::Paisagem && w < h) std::swap(w, h);
        tamanho_ = QSizeF(w, h);
        for (const auto& b : rel_.bandas()) {
            switch (b->tipo()) {
            case TipoBanda::Titulo: titulos_.push_back(b.get()); break;
            case TipoBanda::CabecalhoPagina: cabecalhos_.push_back(b.get()); break;
            case TipoBanda::CabecalhoColunas: colunas_.push_back(b.get()); break;
            case TipoBanda::CabecalhoGrupo: gruposCab_.push_back(b.get()); break;
            case TipoBanda::Detalhe: detalhes_.push_back(b.get()); break;
            case TipoBanda::RodapeGrupo: gruposRod_.push_back(b.get()); break;
            case TipoBanda::Resumo: resumos_.push_back(b.get()); break;
            case TipoBanda::RodapePagina: rodapes_.push_back(b.get()); break;
            case TipoBanda::Filha:
            case TipoBanda::Camada: break;
            }
        }
    }

    QList<Pagina> executa() {
        novaPagina();
        rel_.iniciaRegistros();
        struct Devolve {   // the dataset goes back to its row even when a callback throws
            Relatorio& r;
            ~Devolve() { r.terminaRegistros(); }
        } devolve{rel_};
        std::vector<QVariant> chaves(gruposCab_.size());
        bool algum = false;
        while (rel_.proximoRegistro()) {
            size_t mudou = gruposCab_.size();
            for (size_t i = 0; i < gruposCab_.size(); ++i) {
                const QVariant k = gruposCab_[i]->chaveGrupo ? gruposCab_[i]->chaveGrupo() : QVariant();
                if (mudou == gruposCab_.size() && (!algum || k != chaves[i])) mudou = i;
                chaves[i] = k;
            }
            if (algum)
                for (size_t i = gruposCab_.size(); i-- > mudou;)
                    if (i < gruposRod_.size()) coloca(*gruposRod_[i]);
            for (size_t i = mudou; i < gruposCab_.size(); ++i) coloca(*gruposCab_[i]);
            for (Banda* d : detalhes_) coloca(*d);
            algum = true;
        }
        if (algum)
            for (size_t i = gruposCab_.size(); i-- > 0;)
                if (i < gruposRod_.size()) coloca(*gruposRod_[i]);
        for (Banda* r : resumos_) coloca(*r);
        fechaPagina();

        const int total = int(paginas_.size());
        for (int i = 0; i < total; ++i) {
            paginas_[i].numero = i + 1;
            paginas_[i].total = total;
        }
        for (const Pendente& p : pendentes_) {
            QString t = p.modelo;
            t.replace(QLatin1String("{pagina}"), QString::number(p.pagina + 1));
            t.replace(QLatin1String("{paginas}"), QString::number(total));
            paginas_[p.pagina].itens[p.item].texto = t;
        }
        return paginas_;
    }

private:
    struct BandaPronta {
        TipoBanda tipo = TipoBanda::Detalhe;
        const Banda* origem = nullptr;
        double altura = 0;
        QList<Item> itens;              // relative to the band's top-left corner
        QList<std::pair<int, QString>> sistemas;   // item index, pattern
        QStringList textos;
        QList<double> xs;
    };

    double limite() const {
        double rod = 0;
        for (Banda* b : rodapes_)
            if (b->visivel) rod += b->altura;
        return tamanho_.height() - rel_.pagina.margemInferior - rod;
    }

    void novaPagina() {
        // a record source that never ends would fill the disk: stop with an error
        if (paginas_.size() >= kMaxPaginas)
            throw ErroRelatorio(QStringLiteral("O relatório passou de %1 páginas e foi interrompido.").arg(kMaxPaginas));
        Pagina p;
        p.tamanho = tamanho_;
        p.orientacao = tamanho_.width() > tamanho_.height() ? Orientacao::Paisagem : Orientacao::Retrato;
        paginas_.push_back(p);
        const int n = int(paginas_.size());
        camadasPagina_.clear();
        double esquerda = 0, direita = 0;
        for (const auto& c : rel_.camadas()) {
            if (!c->visivel) continue;
            if ((c->paginas == PaginasCamada::Primeira && n != 1) || (c->paginas == PaginasCamada::Seguintes && n == 1))
                continue;
            camadasPagina_.push_back(c.get());
            if (c->reserva == LadoReservado::Esquerda) esquerda += c->espacoReservado;
            if (c->reserva == LadoReservado::Direita) direita += c->espacoReservado;
        }
        x0_ = rel_.pagina.margemEsquerda + esquerda;
        largura_ = tamanho_.width() - rel_.pagina.margemEsquerda - rel_.pagina.margemDireita - esquerda - direita;
        rel_.estadoPagina(n, largura_);
        y_ = rel_.pagina.margemSuperior;
        for (Banda* b : cabecalhos_) coloca(*b, true);
        if (paginas_.size() == 1)
            for (Banda* b : titulos_) coloca(*b, true);
        for (Banda* b : colunas_) coloca(*b, true);
        inicioCorpo_ = y_;
    }

    void fechaPagina() {
        std::vector<BandaPronta> prontas;
        double total = 0;
        for (Banda* b : rodapes_) {
            BandaPronta bp;
            if (!prepara(*b, bp)) continue;
            total += bp.altura;
            prontas.push_back(std::move(bp));
        }
        double y = tamanho_.height() - rel_.pagina.margemInferior - total;
        for (auto& bp : prontas) {
            poe(bp, y);
            y += bp.altura;
        }
        for (Camada* c : camadasPagina_) {
            BandaPronta bp;
            if (!prepara(*c, bp)) continue;
            poeCamada(*c, bp);
        }
    }

    // A layer's items at its page position: over the page's items, or before them (behind).
    void poeCamada(const Camada& c, BandaPronta& bp) {
        Pagina& pg = paginas_.back();
        const int indicePagina = int(paginas_.size()) - 1;
        const int base = c.atras ? 0 : int(pg.itens.size());
        const int quantos = int(bp.itens.size());
        if (c.atras)
            for (Pendente& p : pendentes_)
                if (p.pagina == indicePagina) p.item += quantos;
        for (int i = 0; i < quantos; ++i) {
            Item it = bp.itens[i];
            it.caixa.translate(c.x, c.y);
            pg.itens.insert(base + i, std::move(it));
        }
        for (const auto& [i, modelo] : bp.sistemas) pendentes_.push_back({indicePagina, base + i, modelo});
    }

    // Places a band (and its children) at the current position, moving to a new page when it
    // does not fit. `fixa`: page furniture, placed where the page flow is.
    void coloca(Banda& b, bool fixa = false) {
        BandaPronta bp;
        if (!prepara(b, bp)) return;
        if (!fixa) {
            const bool vazia = y_ <= inicioCorpo_ + 1e-9;
            if (!vazia && (b.novaPaginaAntes || y_ + bp.altura > limite() + 1e-9)) {
                const double antes = largura_;
                fechaPagina();
                novaPagina();
                // a page of another width (a layer reserves a strip on one page and not on the
                // next): the band is laid out again for it
                if (std::abs(antes - largura_) > 1e-9) {
                    bp = BandaPronta();
                    if (!prepara(b, bp)) return;
                }
            }
        }
        if (!fixa) {
            // a band taller than what an empty page holds: its text lines go on over the next
            // pages rather than run past the footer and the paper's edge
            BandaPronta resto;
            while (y_ + bp.altura > limite() + 1e-9 && divide(bp, limite() - y_, resto)) {
                poe(bp, y_);
                fechaPagina();
                novaPagina();
                bp = std::move(resto);
                resto = BandaPronta();
            }
        }
        poe(bp, y_);
        y_ += bp.altura;
        for (const auto& f : b.filhas()) coloca(*f, fixa);
    }

    // Splits a band at the first text line that does not fit in `cabe` mm: that line and the
    // text below it, with the lower part of the boxes and lines they cross, go to `resto`.
    // False when nothing can be moved (no text crosses, or not even the first line fits).
    static bool divide(BandaPronta& bp, double cabe, BandaPronta& resto) {
        double corte = -1;
        for (const Item& it : bp.itens)
            if (it.tipo == Item::Tipo::Texto && it.rotacao == 0 && it.caixa.bottom() > cabe + 1e-9)
                corte = corte < 0 ? it.caixa.top() : std::min(corte, it.caixa.top());
        if (corte <= 1e-9) return false;
        QHash<int, QString> sistemas;
        for (const auto& [i, m] : bp.sistemas) sistemas.insert(i, m);
        BandaPronta fica;
        fica.tipo = bp.tipo;
        fica.origem = bp.origem;
        fica.textos = bp.textos;
        fica.xs = bp.xs;
        fica.altura = corte;
        resto.tipo = bp.tipo;
        resto.origem = bp.origem;
        resto.altura = bp.altura - corte;
        auto vai = [&](BandaPronta& destino, Item it, int origem) {
            if (sistemas.contains(origem)) destino.sistemas.push_back({int(destino.itens.size()), sistemas.value(origem)});
            destino.itens.push_back(std::move(it));
        };
        for (int i = 0; i < bp.itens.size(); ++i) {
            Item it = bp.itens[i];
            const QRectF c = it.caixa.normalized();
            if (it.tipo == Item::Tipo::Texto && it.rotacao == 0) {
                if (c.top() >= corte - 1e-9) {
                    it.caixa.translate(0, -corte);
                    vai(resto, it, i);
                } else {
                    vai(fica, it, i);
                }
                continue;
            }
            if ((it.tipo == Item::Tipo::Retangulo || it.tipo == Item::Tipo::Linha) && c.top() < corte && c.bottom() > corte) {
                Item baixo = it;
                if (it.tipo == Item::Tipo::Retangulo) {
                    it.caixa.setBottom(corte);
                    baixo.caixa.setTop(corte);
                    baixo.caixa.translate(0, -corte);
                } else {   // a line crossing the cut: cut where it crosses
                    const QPointF a = it.caixa.topLeft(), b = it.caixa.bottomRight();
                    const double t = (corte - a.y()) / (b.y() - a.y());
                    const QPointF m(a.x() + (b.x() - a.x()) * t, corte);
                    const bool desce = a.y() < b.y();
                    it.caixa = desce ? QRectF(a, m) : QRectF(m, b);
                    baixo.caixa = desce ? QRectF(m, b) : QRectF(a, m);
                    baixo.caixa.translate(0, -corte);
                }
                vai(fica, it, i);
                vai(resto, baixo, i);
                continue;
            }
            if (c.top() >= corte - 1e-9) {
                it.caixa.translate(0, -corte);
                vai(resto, it, i);
            } else {
                vai(fica, it, i);
            }
        }
        bp = std::move(fica);
        return true;
    }

    void poe(BandaPronta& bp, double y) {
        Pagina& pg = paginas_.back();
        const double x0 = x0_;
        if (bp.origem) rel_.bandaPosta(*bp.origem, y);
        const int base = int(pg.itens.size());
        for (Item it : bp.itens) {
            it.caixa.translate(x0, y);
            pg.itens.push_back(std::move(it));
        }
        for (const auto& [i, modelo] : bp.sistemas)
            pendentes_.push_back({int(paginas_.size()) - 1, base + i, modelo});
        if (!bp.textos.isEmpty()) {
            // texts left to right, for the spreadsheet
            QList<int> ordem;
            for (int i = 0; i < bp.textos.size(); ++i) ordem << i;
            std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) { return bp.xs[a] < bp.xs[b]; });
            LinhaImpressa l{bp.tipo, {}};
            for (int i : ordem) l.textos << bp.textos[i];
            pg.linhas.push_back(l);
        }
    }

    // Runs the band's callback and lays its elements out; false when the band is not printed.
    bool prepara(Banda& b, BandaPronta& bp) {
        if (!b.visivel) return false;
        bool imprimir = true;
        if (b.aoImprimir) b.aoImprimir(b, imprimir);
        if (!imprimir || !b.visivel) return false;
        bp.tipo = b.tipo();
        bp.origem = &b;
        bp.altura = b.altura;
        const double largura = b.tipo() == TipoBanda::Camada ? static_cast<const Camada&>(b).largura : largura_;
        if (b.fundo.alpha() > 0) {
            Item f;
            f.tipo = Item::Tipo::Retangulo;
            f.caixa = QRectF(0, 0, largura, b.altura);
            f.caneta.largura = 0;
            f.preenchimento = b.fundo;
            bp.itens.push_back(f);
        }
        const int inicioFundo = int(bp.itens.size());
        QList<int> acompanham;
        for (const Elemento& e : b.elementos()) {
            if (!e.visivel) continue;
            if (e.acompanhaBanda && (e.tipo == TipoElemento::Retangulo || e.tipo == TipoElemento::Linha))
                acompanham << int(bp.itens.size());
            const double fim = elemento(e, bp);
            bp.altura = std::max(bp.altura, fim);
        }
        const double cresceu = bp.altura - b.altura;
        if (cresceu > 0)
            for (int i : acompanham) bp.itens[i].caixa.setBottom(bp.itens[i].caixa.bottom() + cresceu);
        if (b.fundo.alpha() > 0 && inicioFundo > 0) bp.itens[0].caixa.setHeight(bp.altura);
        return true;
    }

    QString textoDe(const Elemento& e) const {
        if (e.valor) return e.valor();
        if (!e.campo.isEmpty()) {
            const QVariant v = rel_.valorCampo(e.campo);
            if (e.casasDecimais >= 0 && !v.isNull()) return formataNumero(v, e.casasDecimais);
            return v.toString();
        }
        return e.texto;
    }

    // Lays one element out into the band; returns the bottom of what it drew (mm in the band).
    double elemento(const Elemento& e, BandaPronta& bp) {
        const QRectF caixa(e.x, e.y, e.largura, e.altura);
        switch (e.tipo) {
        case TipoElemento::Linha: {
            Item it;
            it.tipo = Item::Tipo::Linha;
            it.caixa = QRectF(QPointF(e.x, e.y), QPointF(e.x + e.largura, e.y + e.altura));
            it.caneta = e.caneta;
            bp.itens.push_back(it);
            return std::max(e.y, e.y + e.altura);
        }
        case TipoElemento::Retangulo: {
            Item it;
            it.tipo = Item::Tipo::Retangulo;
            it.caixa = caixa;
            it.caneta = e.caneta;
            it.preenchimento = e.preenchimento;
            bp.itens.push_back(it);
            return caixa.bottom();
        }
        case TipoElemento::Imagem: {
            if (e.imagem.isNull()) return caixa.bottom();
            Item it;
            it.tipo = Item::Tipo::Imagem;
            it.imagem = e.imagem;
            it.caixa = caixaImagem(e);
            bp.itens.push_back(it);
            return caixa.bottom();
        }
        case TipoElemento::CodigoBarras: {
            const QString dados = textoDe(e);
            if (dados.isEmpty()) return caixa.bottom();
            double alturaBarras = e.altura;
            if (e.mostraTexto && e.codigo != TipoCodigoBarras::QrCode) {
                // the caption shrinks to the bars' width rather than run past them
                Fonte fc = e.fonte;
                while (fc.pontos > 4.0 && Metrica(fc).largura(dados) > e.largura) fc.pontos -= 0.25;
                Metrica m(fc);
                const double lh = m.alturaLinha();
                alturaBarras = std::max(0.0, e.altura - lh);
                Item t;
                t.tipo = Item::Tipo::Texto;
                t.texto = dados;
                t.fonte = fc;
                t.alinhamento = Alinhamento::Centro;
                t.caixa = QRectF(e.x, e.y + alturaBarras, e.largura, lh);
                bp.itens.push_back(t);
            }
            for (const QRectF& r : barras(e.codigo, dados, QRectF(e.x, e.y, e.largura, alturaBarras))) {
                Item it;
                it.tipo = Item::Tipo::Retangulo;
                it.caixa = r;
                it.caneta.largura = 0;
                it.preenchimento = QColor(Qt::black);
                bp.itens.push_back(it);
            }
            return caixa.bottom();
        }
        case TipoElemento::Rotulo:
        case TipoElemento::Campo:
        case TipoElemento::Memo:
        case TipoElemento::Sistema:
            return texto(e, bp);
        }
        return caixa.bottom();
    }

    QRectF caixaImagem(const Elemento& e) const {
        const QRectF caixa(e.x, e.y, e.largura, e.altura);
        QSizeF s;
        switch (e.escala) {
        case EscalaImagem::Esticar: return caixa;
        case EscalaImagem::Original: {
            const double dpmx = e.imagem.dotsPerMeterX() > 0 ? e.imagem.dotsPerMeterX() : 96 / 0.0254;
            const double dpmy = e.imagem.dotsPerMeterY() > 0 ? e.imagem.dotsPerMeterY() : 96 / 0.0254;
            s = QSizeF(e.imagem.width() / dpmx * 1000.0, e.imagem.height() / dpmy * 1000.0);
            break;
        }
        case EscalaImagem::Proporcional:
            s = QSizeF(e.imagem.size()).scaled(caixa.size(), Qt::KeepAspectRatio);
            break;
        }
        QRectF r(caixa.topLeft(), s);
        if (e.centralizar) r.moveCenter(caixa.center());
        return r;
    }

    double texto(const Elemento& e, BandaPronta& bp) {
        QString t = e.tipo == TipoElemento::Sistema ? e.texto : textoDe(e);
        Fonte fonte = e.fonte;
        const bool rodado = std::fmod(std::abs(e.rotacao), 180.0) > 45.0 && std::fmod(std::abs(e.rotacao), 180.0) < 135.0;
        const double larguraUtil = rodado ? e.altura : e.largura;
        const bool quebra = (e.quebraLinha || e.tipo == TipoElemento::Memo) && e.rotacao == 0;
        if (e.ajustaFonte && !quebra) {
            while (fonte.pontos > 4.0 && Metrica(fonte).largura(t) > larguraUtil) fonte.pontos -= 0.25;
        }
        Metrica m(fonte);
        const double lh = m.alturaLinha();
        if (e.tipo != TipoElemento::Sistema) {
            bp.textos << t;
            bp.xs << e.x;
        }

        if (e.rotacao != 0) {
            Item it;
            it.tipo = Item::Tipo::Texto;
            it.texto = t;
            it.fonte = fonte;
            it.alinhamento = e.alinhamento;
            it.rotacao = e.rotacao;
            it.caixa = QRectF(e.x, e.y, e.largura, e.altura);
            bp.itens.push_back(it);
            return e.y + e.altura;
        }

        QStringList linhas = quebra ? quebraLinhas(t, m, e.largura) : QStringList{t};
        double altura = e.altura;
        if (e.cresce) {
            altura = std::max(altura, linhas.size() * lh);
        } else if (quebra && e.linhasInteiras) {
            const int cabem = int(std::floor(altura / lh + 1e-6));
            if (linhas.size() > cabem) linhas = linhas.mid(0, std::max(0, cabem));
        }
        const double bloco = linhas.size() * lh;
        double y = e.y;
        if (e.alinhamentoVertical == AlinhamentoVertical::Meio) y += (altura - bloco) / 2;
        else if (e.alinhamentoVertical == AlinhamentoVertical::Base) y += altura - bloco;
        for (int i = 0; i < linhas.size(); ++i) {
            Item it;
            it.tipo = Item::Tipo::Texto;
            it.texto = linhas[i];
            it.fonte = fonte;
            it.alinhamento = e.alinhamento;
            // the last line of a paragraph is not stretched
            if (e.alinhamento == Alinhamento::Justificado &&
                (i == linhas.size() - 1 || !quebra || linhas[i].isEmpty()))
                it.alinhamento = Alinhamento::Esquerda;
            it.caixa = QRectF(e.x, y + i * lh, e.largura, lh);
            if (e.tipo == TipoElemento::Sistema) bp.sistemas.push_back({int(bp.itens.size()), linhas[i]});
            bp.itens.push_back(it);
        }
        return e.y + altura;
    }

    Relatorio& rel_;
    QSizeF tamanho_;
    std::vector<Banda*> titulos_, cabecalhos_, colunas_, gruposCab_, detalhes_, gruposRod_, resumos_, rodapes_;
    QList<Pagina> paginas_;
    QList<Pendente> pendentes_;
    double y_ = 0;
    double inicioCorpo_ = 0;
    double x0_ = 0;                       // left edge and width of the band area on this page
    double largura_ = 0;
    std::vector<Camada*> camadasPagina_;
};

}  // namespace

QFont fonteQt(const Fonte& f) {
    QFont font(f.nome);
    font.setPointSizeF(f.pontos);
    font.setBold(f.negrito);
    font.setItalic(f.italico);
    font.setUnderline(f.sublinhado);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

double alturaLinha(const Fonte& f) { return Metrica(f).alturaLinha(); }
double larguraTexto(const Fonte& f, const QString& texto) { return Metrica(f).largura(texto); }

Documento renderiza(Relatorio& relatorio) { return renderiza(QList<Relatorio*>{&relatorio}); }

Documento renderiza(const QList<Relatorio*>& relatorios) {
    Documento doc;
    for (int i = 0; i < relatorios.size(); ++i) {
        if (i == 0) doc.info = relatorios[i]->info;
        QList<Pagina> pgs = Motor(*relatorios[i]).executa();
        for (Pagina& p : pgs) {
            p.documento = i;
            doc.paginas.push_back(std::move(p));
        }
    }
    return doc;
}

}  // namespace zel::report
