#include "platform/report/relatorio.h"

#include "platform/db/dataset.h"

#include <QFile>

namespace zel::report {

QImage imagemDeArquivo(const QString& arquivo) {
    QImage img(arquivo);
    if (img.isNull()) throw ErroRelatorio(QStringLiteral("Imagem inválida: %1").arg(arquivo));
    return img;
}

QImage imagemDeDados(const QByteArray& dados) {
    QImage img = QImage::fromData(dados);
    if (img.isNull()) throw ErroRelatorio(QStringLiteral("Imagem inválida: os dados não são uma imagem reconhecida."));
    return img;
}

Elemento& Banda::adiciona(const Elemento& e) {
    elementos_.push_back(e);
    return elementos_.back();
}

static Elemento texto(TipoElemento tipo, double x, double y, double w, double h, const Fonte& f,
                      Alinhamento al) {
    Elemento e;
    e.tipo = tipo;
    e.x = x; e.y = y; e.largura = w; e.altura = h;
    e.fonte = f;
    e.alinhamento = al;
    return e;
}

Elemento& Banda::rotulo(double x, double y, double w, double h, const QString& t, const Fonte& f,
                        Alinhamento al) {
    Elemento e = texto(TipoElemento::Rotulo, x, y, w, h, f, al);
    e.texto = t;
    return adiciona(e);
}

Elemento& Banda::campo(double x, double y, double w, double h, std::function<QString()> valor,
                       const Fonte& f, Alinhamento al) {
    Elemento e = texto(TipoElemento::Campo, x, y, w, h, f, al);
    e.valor = std::move(valor);
    return adiciona(e);
}

Elemento& Banda::campo(double x, double y, double w, double h, const QString& nomeCampo,
                       const Fonte& f, Alinhamento al) {
    Elemento e = texto(TipoElemento::Campo, x, y, w, h, f, al);
    e.campo = nomeCampo;
    return adiciona(e);
}

Elemento& Banda::memo(double x, double y, double w, double h, const QString& t, const Fonte& f,
                      bool cresce) {
    Elemento e = texto(TipoElemento::Memo, x, y, w, h, f, Alinhamento::Esquerda);
    e.texto = t;
    e.quebraLinha = true;
    e.cresce = cresce;
    return adiciona(e);
}

Elemento& Banda::linha(double x1, double y1, double x2, double y2, const Caneta& c) {
    Elemento e;
    e.tipo = TipoElemento::Linha;
    e.x = x1; e.y = y1; e.largura = x2 - x1; e.altura = y2 - y1;
    e.caneta = c;
    return adiciona(e);
}

Elemento& Banda::retangulo(double x, double y, double w, double h, const Caneta& c,
                           const QColor& preenchimento) {
    Elemento e;
    e.tipo = TipoElemento::Retangulo;
    e.x = x; e.y = y; e.largura = w; e.altura = h;
    e.caneta = c;
    e.preenchimento = preenchimento;
    return adiciona(e);
}

Elemento& Banda::imagem(double x, double y, double w, double h, const QImage& img, EscalaImagem escala) {
    Elemento e;
    e.tipo = TipoElemento::Imagem;
    e.x = x; e.y = y; e.largura = w; e.altura = h;
    e.imagem = img;
    e.escala = escala;
    return adiciona(e);
}

Elemento& Banda::codigoBarras(double x, double y, double w, double h, const QString& dados,
                              TipoCodigoBarras codigo) {
    Elemento e;
    e.tipo = TipoElemento::CodigoBarras;
    e.x = x; e.y = y; e.largura = w; e.altura = h;
    e.texto = dados;
    e.codigo = codigo;
    e.alinhamento = Alinhamento::Centro;
    return adiciona(e);
}

Elemento& Banda::sistema(double x, double y, double w, double h, const QString& modelo,
                         const Fonte& f, Alinhamento al) {
    Elemento e = texto(TipoElemento::Sistema, x, y, w, h, f, al);
    e.texto = modelo;
    return adiciona(e);
}

Elemento* Banda::elemento(const QString& nome) {
    for (auto& e : elementos_)
        if (e.nome == nome) return &e;
    for (auto& f : filhas_)
        if (Elemento* e = f->elemento(nome)) return e;
    return nullptr;
}

Banda& Banda::filha(double altura) {
    filhas_.push_back(std::make_unique<Banda>(TipoBanda::Filha, altura));
    return *filhas_.back();
}

Relatorio::Relatorio() = default;
Relatorio::~Relatorio() = default;

Banda& Relatorio::adiciona(TipoBanda tipo, double altura) {
    bandas_.push_back(std::make_unique<Banda>(tipo, altura));
    return *bandas_.back();
}

Camada& Relatorio::camada(double x, double y, double largura, double altura) {
    camadas_.push_back(std::make_unique<Camada>(x, y, largura, altura));
    return *camadas_.back();
}

Camada& Relatorio::fundo(double x, double y, double largura, double altura) {
    Camada& c = camada(x, y, largura, altura);
    c.atras = true;
    return c;
}

double Relatorio::topoBanda(const Banda& banda) const { return topos_.value(&banda, -1.0); }

Banda& Relatorio::cabecalhoGrupo(double altura, std::function<QVariant()> chave) {
    Banda& b = adiciona(TipoBanda::CabecalhoGrupo, altura);
    b.chaveGrupo = std::move(chave);
    return b;
}

void Relatorio::registros(int quantidade) {
    origem_ = Origem::Quantidade;
    quantidade_ = quantidade;
}

void Relatorio::registros(std::function<bool(int)> proximo) {
    origem_ = Origem::Funcao;
    proximo_ = std::move(proximo);
}

void Relatorio::registros(zel::db::DataSet& dados) {
    origem_ = Origem::DataSet;
    dados_ = &dados;
}

void Relatorio::registros(const QList<QVariantMap>& linhas) {
    origem_ = Origem::Linhas;
    linhas_ = linhas;
}

QVariant Relatorio::valorCampo(const QString& nome) const {
    if (registro_ < 0) return {};
    if (origem_ == Origem::DataSet && dados_) {
        if (!dados_->active() || dados_->eof()) return {};
        const zel::db::Field* f = dados_->findField(nome);
        return f ? f->value() : QVariant();
    }
    if (origem_ == Origem::Linhas && registro_ < linhas_.size()) return linhas_[registro_].value(nome);
    return {};
}

void Relatorio::iniciaRegistros() {
    registro_ = -1;
    linhaOriginal_ = origem_ == Origem::DataSet && dados_ && dados_->active() ? dados_->recNo() : -1;
}

void Relatorio::terminaRegistros() {
    registro_ = -1;
    if (origem_ == Origem::DataSet && dados_ && dados_->active() && linhaOriginal_ >= 0) dados_->moveTo(linhaOriginal_);
    linhaOriginal_ = -1;
}

bool Relatorio::proximoRegistro() {
    const int n = registro_ + 1;
    bool ok = false;
    switch (origem_) {
    case Origem::Nenhuma: ok = n == 0; break;
    case Origem::Quantidade: ok = n < quantidade_; break;
    case Origem::Funcao: ok = proximo_ && proximo_(n); break;
    case Origem::Linhas: ok = n < linhas_.size(); break;
    case Origem::DataSet:
        if (!dados_ || !dados_->active()) break;
        if (n == 0) dados_->first(); else dados_->next();
        ok = !dados_->eof() && !dados_->isEmpty();
        break;
    }
    registro_ = ok ? n : -1;
    return ok;
}

}  // namespace zel::report
